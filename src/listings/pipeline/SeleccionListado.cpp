#include "listings/pipeline/Incluidos.h"
#include "listings/pipeline/MarcasSql.h"
#include "listings/pipeline/SeleccionListado.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/ExigirFinca.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

namespace {

const QString kModulo = u"basListados"_s;

struct Criterio {
    const char16_t* item;
    const QString* subsistema;
    int tipo;  // 1 qualitative, 2 quantitative
};

// The catalogue, in the order of evaluation.
const Criterio kCriterios[] = {
    {u"Categoría", &kPoblacion, 1},        {u"Grupo", &kPoblacion, 1},
    {u"Identificación", &kPoblacion, 1},   {u"Sexo", &kPoblacion, 1},
    {u"Toro Padre", &kPoblacion, 1},       {u"Vaca Madre", &kPoblacion, 1},
    {u"Microchip", &kPoblacion, 1},        {u"TipoParto", &kPoblacion, 1},
    {u"Familia", &kPoblacion, 1},          {u"Toro Servicio", &kReproduccion, 1},
    {u"Vacia/Preñada", &kReproduccion, 1}, {u"Lactante/Seca", &kProduccion, 1},
    {u"Identificación Pradera", &kPraderas, 1}, {u"Destinos", &kOrigenDestino, 1},
    {u"Origenes", &kOrigenDestino, 1},     {u"Motivo_Entrada", &kOrigenDestino, 1},
    {u"Motivo_Salida", &kOrigenDestino, 1}, {u"EdadMeses", &kPoblacion, 2},
    {u"NumeroParto", &kPoblacion, 2},      {u"DiasAbiertos", &kReproduccion, 2},
    {u"DiasGestacion", &kReproduccion, 2}, {u"NumeroServicios", &kReproduccion, 2},
    {u"UltProdLeche", &kProduccion, 2},    {u"ProdPromLeche", &kProduccion, 2},
    {u"ProdAcumulada", &kProduccion, 2},   {u"Prod305dias", &kProduccion, 2},
    {u"CondicionCorporal", &kProduccion, 2}, {u"Peso", &kProduccion, 2},
};

QStringList valoresFiltro(db::Connection& c, const Criterio& cr)
{
    QStringList r;
    db::Statement st = c.prepare(
        u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? ORDER BY Valor COLLATE BINARY"_s);
    st.bindAll({*cr.subsistema, QString::fromUtf16(cr.item), cr.tipo});
    while (st.next())
        r << st.value(0).toString();
    return r;
}

}  // namespace

bool PruebaCuantitativa::pasa(std::optional<double> valor, bool faltaPasaMenor) const
{
    if (!valida)
        return false;
    // A missing value reads as -1, which only a less-than test can pass.
    if (!valor)
        return variante == Menor && faltaPasaMenor && !faltaNuncaPasa && -1.0 < b;
    const double v = *valor;
    switch (variante) {
    case Menor:
        return v < b;
    case Rango:
        return a < v && v < b;
    case Igual:
        return (igualEntero ? std::floor(v) : v) == a;
    case Mayor:
        return v > a;
    }
    return false;
}

PruebaCuantitativa LeerPrueba(const QStringList& valores, bool enteros, bool superiorDecimal, double* superiorDelTurno)
{
    PruebaCuantitativa p;
    auto leer = [&](const QString& t, bool entero) {
        bool ok = false;
        const double v = t.mid(1).trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok)
            p.valida = false;
        return entero ? std::nearbyint(v) : v;
    };
    // The value or lower bound, which the comparison reads.
    auto numero = [&](const QString& t) {
        const bool antes = p.valida;
        p.valida = true;
        const double v = leer(t, enteros);
        p.fallaEnComparacion = !p.valida;
        p.valida = p.valida && antes;
        return v;
    };
    if (valores.isEmpty()) {
        p.valida = false;
        return p;
    }
    const QString& primero = valores.first();
    if (primero.startsWith(u'<')) {
        if (superiorDelTurno) {
            const bool antes = p.valida;
            const double b = leer(primero, enteros && !superiorDecimal);
            p.superiorHeredado = !p.valida;
            p.valida = antes;
            if (!p.superiorHeredado)
                *superiorDelTurno = b;
            p.b = *superiorDelTurno;
        } else {
            p.b = leer(primero, enteros && !superiorDecimal);
        }
        if (valores.size() > 1) {
            p.variante = PruebaCuantitativa::Rango;
            p.a = numero(valores.at(1));
        } else {
            p.variante = PruebaCuantitativa::Menor;
        }
    } else if (primero.startsWith(u'=')) {
        p.variante = PruebaCuantitativa::Igual;
        p.a = numero(primero);
    } else {
        p.variante = PruebaCuantitativa::Mayor;
        p.a = numero(primero);
    }
    return p;
}

QHash<qint32, double> ValoresPorAnimal(db::Connection& c, const QString& sql, const QVariantList& p)
{
    QHash<qint32, double> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        if (!st.isNull(1))
            r.insert(st.int32(0), st.real(1));
    return r;
}

QHash<qint32, QString> TextosPorAnimal(db::Connection& c, const QString& sql, const QVariantList& p)
{
    QHash<qint32, QString> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        if (!st.value(1).isNull())
            r.insert(st.value(0).toInt(), st.value(1).toString());
    return r;
}

namespace {

// Each animal's latest `columna` of `tabla` dated up to `fecha` (of one
// moment, the first row the read by date descending returns), none for one
// without.
QHash<qint32, double> ultimoHasta(db::Connection& c, const QString& tabla, const QString& columna, const QDate& fecha,
                                  QSet<qint32>* vacios = nullptr)
{
    if (!vacios)
        return ValoresPorAnimal(c, u"SELECT a.IDAnimal, (SELECT k.%2 FROM %1 k WHERE k.IDAnimal = a.IDAnimal "
                                   "AND k.Fecha < ?1 ORDER BY k.Fecha DESC LIMIT 1) FROM Animales a"_s
                                       .arg(tabla, columna),
                                {fecha.addDays(1)});
    // The same read tells a latest row whose value is empty (a blob no
    // column holds stands for it) from an animal with no row at all.
    QHash<qint32, double> r;
    db::Statement st = c.prepare(u"SELECT a.IDAnimal, (SELECT IFNULL(k.%2, X'00') FROM %1 k WHERE k.IDAnimal = a.IDAnimal "
                                 "AND k.Fecha < ?1 ORDER BY k.Fecha DESC LIMIT 1) FROM Animales a"_s
                                     .arg(tabla, columna));
    st.bindAll({fecha.addDays(1)});
    while (st.next()) {
        if (st.isNull(1))
            continue;
        if (st.cellType(1) == db::CellType::Blob)
            vacios->insert(st.int32(0));
        else
            r.insert(st.int32(0), st.real(1));
    }
    return r;
}

}  // namespace

QHash<qint32, double> EdadesMeses(db::Connection& c, const QDate& proyeccion)
{
    return ValoresPorAnimal(c, u"SELECT IDAnimal, (julianday(substr(IFNULL(FechaDeSalida, ?1), 1, 10)) - "
                      "julianday(substr(Nacimiento, 1, 10))) / 30.416 FROM Animales WHERE Nacimiento IS NOT NULL"_s,
                   {proyeccion});
}

QHash<qint32, double> NumerosParto(db::Connection& c, const QDate& proyeccion, QSet<qint32>* vacios)
{
    return ultimoHasta(c, u"Partos"_s, u"IDParto"_s, proyeccion, vacios);
}

QHash<qint32, double> CondicionesCorporales(db::Connection& c, const QDate& proyeccion, QSet<qint32>* vacios)
{
    return ultimoHasta(c, u"CondicionCorporal"_s, u"Condicion"_s, proyeccion, vacios);
}

QHash<qint32, double> NumerosServicios(db::Connection& c, const QDate& fecha)
{
    // Services from the day of the latest calving up to the date, both
    // days counted; every service when she has not calved by then.
    return ValoresPorAnimal(c, u"SELECT a.IDAnimal, (SELECT COUNT(*) FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal "
                      "AND s.EsServicio <> 0 AND s.Fecha < ?1 AND s.Fecha >= IFNULL((SELECT substr(MAX(p.Fecha), 1, 10) "
                      "FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1), '')) "
                      "FROM Animales a WHERE a.Sexo <> 0"_s,
                   {fecha.addDays(1)});
}

QHash<qint32, double> UltimosControlesLecheros(db::Connection& c, const QDate& fecha)
{
    // The first row of the latest moment's recordings as the look-up by that
    // moment returns them: through the index by animal, date and litres, the
    // lower litres (an empty one first), then the first entered.
    return ValoresPorAnimal(c, u"SELECT a.IDAnimal, (SELECT k.Litros FROM ControlLechero k WHERE k.IDAnimal = a.IDAnimal "
                               "AND k.Fecha < ?1 ORDER BY k.Fecha DESC, k.Litros, k.rowid LIMIT 1) FROM Animales a"_s,
                            {fecha.addDays(1)});
}

QHash<qint32, QString> TextosIdentidad(db::Connection& c, const QString& item)
{
    QString sql;
    if (item == u"Sexo"_s)
        sql = u"SELECT IDAnimal, CASE WHEN Sexo IS NOT NULL AND Sexo <> 0 THEN 'Hembras' ELSE 'Machos' END FROM Animales"_s;
    else if (item == u"Toro Padre"_s)
        sql = u"SELECT a.IDAnimal, p.Nombre FROM Animales a JOIN Animales p ON p.IDAnimal = a.IDPadre AND a.IDPadre <> 0"_s;
    else if (item == u"Vaca Madre"_s)
        sql = u"SELECT a.IDAnimal, m.Nombre FROM Animales a JOIN Animales m ON m.IDAnimal = a.IDMadre AND a.IDMadre <> 0"_s;
    else if (item == u"Microchip"_s)
        sql = u"SELECT IDAnimal, CASE WHEN IFNULL(NumeroMicrochip, '') <> '' THEN 'Tiene' ELSE 'No tiene' END FROM Animales"_s;
    else if (item == u"Familia"_s)
        sql = u"SELECT IDAnimal, Familia FROM Animales"_s;
    else if (item == u"TipoParto"_s)
        // The stored birth type, else the places filled, in order, of the
        // calving that names the animal among its offspring.
        sql = u"SELECT a.IDAnimal, l.descripcion FROM Animales a JOIN ListaTipoParto l ON l.IDTipoParto = "
              "IFNULL(a.IDTipoParto, (SELECT CASE WHEN IFNULL(p.IDCria, 0) = 0 THEN 0 WHEN IFNULL(p.IDCria2, 0) = 0 "
              "THEN 1 WHEN IFNULL(p.IDCria3, 0) = 0 THEN 2 WHEN IFNULL(p.IDCria4, 0) = 0 THEN 3 "
              "WHEN IFNULL(p.IDCria5, 0) = 0 THEN 4 ELSE 5 END FROM Partos p WHERE a.IDAnimal IN "
              "(p.IDCria, p.IDCria2, p.IDCria3, p.IDCria4, p.IDCria5) ORDER BY p.rowid LIMIT 1))"_s;
    return sql.isEmpty() ? QHash<qint32, QString>() : TextosPorAnimal(c, sql);
}

QSet<qint32> AnimalesEnGrupo(db::Connection& c, const QString& descripcion, const QDate& fecha)
{
    QSet<qint32> r;
    db::Statement st = c.prepare(
        u"SELECT g.IDAnimal FROM cns_Grupos g WHERE g.IDGrupo = (SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = ?1 "
        "ORDER BY IDGrupo LIMIT 1) AND g.FechaEntrada < ?2 AND (g.FechaSalida IS NULL OR g.FechaSalida >= ?2)"_s);
    st.bindAll({descripcion, fecha.addDays(1)});
    while (st.next())
        r.insert(st.value(0).toInt());
    return r;
}

QSet<qint32> AnimalesEnPotrero(db::Connection& c, const QString& nombre, int codigoListado, const QDate& inicial,
                               const QDate& final, const QDate& proyeccion)
{
    QSet<qint32> r;
    // The list's own collation: case folded, accented capitals too.
    const QVariant potrero = c.scalar(u"SELECT IDPotrero FROM Potreros WHERE Nombre = ? ORDER BY rowid LIMIT 1"_s, {nombre});
    if (potrero.isNull())
        return r;
    // Stored stays may carry a time of day: a day's end is the next day's start.
    QString sql = u"SELECT DISTINCT IDAnimal FROM cns_Pastoreo WHERE IDPotrero = ?1 AND "_s;
    QVariantList valores{potrero};
    if (codigoListado == 39 || codigoListado == 40) {
        sql += codigoListado == 39 ? u"FechaEntrada >= ?2 AND FechaEntrada < ?3"_s
                                   : u"FechaSalida >= ?2 AND FechaSalida < ?3"_s;
        valores << inicial << final.addDays(1);
    } else {
        sql += u"FechaEntrada < ?2 AND (FechaSalida IS NULL OR FechaSalida >= ?2)"_s;
        valores << proyeccion.addDays(1);
    }
    db::Statement st = c.prepare(sql);
    st.bindAll(valores);
    while (st.next())
        r.insert(st.value(0).toInt());
    return r;
}

QHash<qint32, QString> EstadosReproductivos(db::Connection& c, const QDate& proyeccion)
{
    // ?1 the projection day, ?2 the day after it; every row's state is a text.
    return TextosPorAnimal(c,
        u"SELECT a.IDAnimal, CASE WHEN a.Sexo IS NOT NULL AND a.Sexo = 0 THEN '&nbsp;' "
        "WHEN u.Parto IS NOT NULL THEN CASE WHEN fc.FechaConcepcion IS NOT NULL THEN 'P' "
        "  WHEN EXISTS (SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 "
        "    AND s.Fecha >= u.Parto AND s.Fecha < ?2) THEN 'S' ELSE 'V' END "
        "WHEN EXISTS (SELECT 1 FROM Palpaciones p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?2 "
        "  AND p.FechaPartoEsperado IS NOT NULL) THEN 'P' "
        "WHEN EXISTS (SELECT 1 FROM CaloresServicios s WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 "
        "  AND s.Fecha < ?2) THEN 'S' ELSE 'V' END "
        "FROM Animales a "
        "LEFT JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) AS Parto FROM Partos WHERE Fecha < ?1 GROUP BY IDAnimal) u "
        "  ON u.IDAnimal = a.IDAnimal "
        "LEFT JOIN sb_FechaConcepcion fc ON fc.IDAnimal = a.IDAnimal"_s,
        {proyeccion, proyeccion.addDays(1)});
}

int PasoEstadoReproductivo(db::Connection& c, const QDate& proyeccion)
{
    // Each source alone, once: whether it reads, and what the walk needs of it.
    auto leer = [&](const QString& sql, QSet<qint32>* ids, const QVariantList& p = {}) {
        try {
            db::Statement st = c.prepare(sql);
            st.bindAll(p);
            while (st.next())
                if (ids)
                    ids->insert(st.int32(0));
                else
                    break;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (!leer(u"SELECT IDAnimal, Sexo FROM Animales"_s, nullptr))
        return 1;
    QSet<qint32> paridas, concebidas, palpadas;
    const bool partos = leer(u"SELECT IDAnimal FROM Partos WHERE Fecha < ?"_s, &paridas, {proyeccion});
    const bool concepcion =
        leer(u"SELECT IDAnimal FROM sb_FechaConcepcion WHERE FechaConcepcion IS NOT NULL"_s, &concebidas);
    const bool chequeos = leer(u"SELECT IDAnimal FROM Palpaciones WHERE Fecha < ? AND FechaPartoEsperado IS NOT NULL"_s,
                               &palpadas, {proyeccion.addDays(1)});
    const bool servicios = leer(u"SELECT IDAnimal, Fecha, EsServicio FROM CaloresServicios"_s, nullptr);
    // The first female, in the animals' order, whose way meets a source that
    // does not read: the calving 3, the conception 4 and services 5 after a
    // calving, a maiden's checks 6 and services 7.
    db::Statement st = c.prepare(u"SELECT IDAnimal FROM Animales WHERE Sexo IS NULL OR Sexo <> 0 ORDER BY IDAnimal"_s);
    while (st.next()) {
        const qint32 id = st.int32(0);
        if (!partos)
            return 3;
        if (paridas.contains(id)) {
            if (!concepcion)
                return 4;
            if (!concebidas.contains(id) && !servicios)
                return 5;
        } else {
            if (!chequeos)
                return 6;
            if (!palpadas.contains(id) && !servicios)
                return 7;
        }
    }
    return 1;
}

QHash<qint32, QString> TorosServicio(db::Connection& c, const QDate& proyeccion)
{
    return TextosPorAnimal(c,
        // The latest service's sire, also when it names no animal (then she
        // has none): an earlier service's sire never stands in for it.
        u"SELECT a.IDAnimal, (SELECT t.Nombre FROM CaloresServicios s LEFT JOIN Animales t ON t.IDAnimal = s.IDToro "
        "  WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 AND s.Fecha < ?1 AND substr(s.Fecha, 1, 10) > u.Parto "
        "  ORDER BY s.Fecha DESC LIMIT 1) "
        "FROM Animales a JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) AS Parto FROM Partos WHERE Fecha < ?2 "
        "GROUP BY IDAnimal) u ON u.IDAnimal = a.IDAnimal WHERE a.Sexo IS NULL OR a.Sexo <> 0"_s,
        {proyeccion, proyeccion.addDays(1)});
}

QHash<qint32, double> DiasAbiertosAnimales(db::Connection& c, const QDate& fecha)
{
    // Open days end at the conception, else at the date; they start at the
    // latest calving, or at the day she was fit for breeding when she has
    // not calved before the date.
    return ValoresPorAnimal(c, u"SELECT a.IDAnimal, CASE WHEN a.Sexo IS NULL THEN 0 WHEN a.Sexo = 0 THEN -1 "
                      "WHEN EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha < ?1) THEN "
                      "  CAST(round(julianday(IFNULL(fc.FechaConcepcion, ?1)) - julianday(substr(up.FechaUltimoParto, 1, 10))) AS INTEGER) "
                      "ELSE CASE WHEN fa.FechaApta IS NULL THEN -1 "
                      "  ELSE MAX(-1, CAST(round(julianday(IFNULL(fc.FechaConcepcion, ?1)) - julianday(fa.FechaApta)) AS INTEGER)) END "
                      "END FROM Animales a "
                      "LEFT JOIN sb_FechaConcepcion fc ON fc.IDAnimal = a.IDAnimal "
                      "LEFT JOIN sb_UltimoParto up ON up.IDAnimal = a.IDAnimal "
                      "LEFT JOIN sb_FechaApta fa ON fa.IDAnimal = a.IDAnimal"_s,
                   {fecha});
}

QHash<qint32, double> DiasGestacionAnimales(db::Connection& c, const QDate& fecha, int diasGestacion)
{
    return ValoresPorAnimal(c, u"SELECT a.IDAnimal, IFNULL(?3 - (SELECT CAST(round(julianday(substr(p.FechaPartoEsperado, 1, 10)) "
                      "- julianday(?1)) AS INTEGER) FROM Palpaciones p WHERE p.IDAnimal = a.IDAnimal "
                      "AND p.FechaPartoEsperado >= ?1 AND p.Fecha < ?2 ORDER BY p.FechaPartoEsperado LIMIT 1), -1) "
                      "FROM Animales a"_s,
                   {fecha, fecha.addDays(1), diasGestacion});
}

QHash<qint32, QString> LactantesSecas(db::Connection& c, const QDate& proyeccion)
{
    QHash<qint32, QString> r;
    db::Statement st = c.prepare(
        u"SELECT a.IDAnimal, a.Sexo, u.Parto, EXISTS (SELECT 1 FROM Secado s WHERE s.IDAnimal = a.IDAnimal "
        "AND s.Fecha >= u.Parto AND s.Fecha < ?2) FROM Animales a "
        "LEFT JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) AS Parto FROM Partos WHERE Fecha < ?1 "
        "GROUP BY IDAnimal) u ON u.IDAnimal = a.IDAnimal"_s);
    st.bindAll({proyeccion, proyeccion.addDays(1)});
    while (st.next()) {
        const qint32 id = st.int32(0);
        // An unknown sex counts as female.
        if (!st.isNull(1) && st.int32(1) == 0)
            r.insert(id, u"&nbsp;"_s);
        else if (!st.isNull(2))
            r.insert(id, st.int32(3) != 0 ? u"Seca"_s : u"Lactante"_s);
    }
    return r;
}

bool TieneColumnaAnimal(db::Connection& c)
{
    const QStringList columnas = c.columnNames(u"Personalizado"_s);
    return std::any_of(columnas.begin(), columnas.end(),
                       [](const QString& n) { return n.compare(u"Animal"_s, Qt::CaseInsensitive) == 0; });
}

namespace {

using Prueba = std::function<bool(qint32)>;

// The handler said to leave while a criterion judged an animal: the run
// ends with the rows that stood before that criterion.
struct FinSeleccion {};

// A value a look-up cannot read (an empty birth date or weight) is an
// invalid use of Null for the handler: again asks again, going on judges
// the animal as the criterion judges one without that value.
void sinValor()
{
    const auto nulo = [] { throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, u"Uso no válido de Null"_s); };
    if (!AtraparErrores(u"GenerarSeleccionados"_s, kModulo, nulo).siguio())
        throw FinSeleccion{};
}

// A bound that is no number is a type mismatch for the handler: again
// reads it again, going on leaves the criterion without that bound (no
// animal passes it), leaving ends the run.
PruebaCuantitativa leerBorde(const QStringList& valores, bool enteros = false, bool superiorDecimal = false)
{
    PruebaCuantitativa p;
    const auto leer = [&] {
        p = LeerPrueba(valores, enteros, superiorDecimal);
        if (!p.valida && !valores.isEmpty())
            throw db::Error(ControlErrores::Err::TiposNoCoinciden, u"No coinciden los tipos"_s);
    };
    if (!AtraparErrores(u"GenerarSeleccionados"_s, kModulo, leer).siguio())
        throw FinSeleccion{};
    return p;
}

// A look-up with a trap of its own: its failed read goes to the handler
// under its name and step; again reads again, any other answer leaves the
// look-up with nothing read (`fallida`) and the run goes on.
template <class Leer>
auto lecturaPropia(const QString& nombre, int paso, bool& fallida, Leer&& leer) -> decltype(leer())
{
    decltype(leer()) r;
    fallida = !AtraparErrores(nombre, kModulo, [&] { r = leer(); }, paso);
    if (fallida)
        r = {};
    return r;
}

// The animals of `sql` (their numbers, one column).
QSet<qint32> animalesDe(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    QSet<qint32> r;
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    while (st.next())
        r.insert(st.int32(0));
    return r;
}

// One value's test of each animal, read for all of them at once. A failed
// read stands for each animal's test in turn: the animal in hand goes to the
// handler; retry reads again for her, going on past her failed test
// confirms her (the confirming edit is the next step), and the next
// animal's test reads again. Leaving ends the run.
void probarCada(std::vector<qint32>& filas, const std::function<QSet<qint32>()>& leer)
{
    std::optional<db::Error> fallo;
    const auto intentar = [&]() -> std::optional<QSet<qint32>> {
        try {
            return leer();
        } catch (const db::Error& e) {
            fallo.emplace(e);
        }
        return std::nullopt;
    };
    std::optional<QSet<qint32>> con = intentar();
    std::vector<qint32> quedan;
    quedan.reserve(filas.size());
    std::size_t i = 0;
    for (; !con && i < filas.size(); ++i) {
        bool leida = false;
        for (;;) {
            const auto a = ControlErrores::Interpretar(
                ControlErrores::ManejoErrores(fallo->number, fallo->description, u"GenerarSeleccionados"_s, kModulo, 0));
            if (a == ControlErrores::Accion::Salir)
                throw FinSeleccion{};
            if (a == ControlErrores::Accion::Continuar)
                break;
            if ((con = intentar())) {
                leida = true;
                break;
            }
        }
        if (leida)
            break;
        quedan.push_back(filas[i]);
        if (i + 1 < filas.size())
            con = intentar();
    }
    for (; con && i < filas.size(); ++i)
        if (con->contains(filas[i]))
            quedan.push_back(filas[i]);
    filas = std::move(quedan);
}

// The criteria that narrow the selection value by value, each chosen value
// in turn; false for any other criterion.
bool estrechar(db::Connection& c, const QString& item, const QStringList& valores,
               const basFunciones::FechasListados& periodo, std::vector<qint32>& filas)
{
    if (item == u"Destinos"_s || item == u"Origenes"_s || item == u"Motivo_Entrada"_s || item == u"Motivo_Salida"_s) {
        // Each chosen value narrows the selection in turn: its key
        // first, then the animals with a record bearing it.
        static const QHash<QString, QPair<QString, QString>> consultas = {
            {u"Destinos"_s, {u"SELECT IDDestino FROM ListaDestino WHERE Descripcion = ? ORDER BY IDDestino LIMIT 1"_s,
                             u"SELECT DISTINCT IDAnimal FROM SalidaAnimales WHERE Destino = ?"_s}},
            {u"Origenes"_s, {u"SELECT Origen FROM EntradaAnimales WHERE Origen = ? ORDER BY rowid LIMIT 1"_s,
                             u"SELECT DISTINCT IDAnimal FROM EntradaAnimales WHERE Origen = ?"_s}},
            {u"Motivo_Entrada"_s,
             {u"SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = ? ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM EntradaAnimales WHERE IDMotivoEntrada = ?"_s}},
            {u"Motivo_Salida"_s,
             {u"SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = ? ORDER BY rowid LIMIT 1"_s,
              u"SELECT DISTINCT IDAnimal FROM SalidaAnimales WHERE IDMotivoSalida = ?"_s}},
        };
        const auto& [clave, registros] = consultas.value(item);
        for (const QString& v : valores) {
            // The key is one step: gone on past a failed read there is no
            // key, and no record bears none.
            QVariant k;
            if (!AtraparErrores(u"GenerarSeleccionados"_s, kModulo, [&] { k = c.scalar(clave, {v}); }).siguio())
                throw FinSeleccion{};
            probarCada(filas, [&] {
                QSet<qint32> con;
                if (!k.isNull()) {
                    db::Statement st = c.prepare(registros);
                    st.bind(1, k);
                    while (st.next())
                        con.insert(st.value(0).toInt());
                }
                return con;
            });
        }
        return true;
    }
    if (item == u"Grupo"_s) {
        // Each chosen group narrows the selection in turn.
        for (const QString& v : valores)
            probarCada(filas, [&] { return AnimalesEnGrupo(c, v, periodo.Proyeccion); });
        return true;
    }
    if (item == u"Identificación Pradera"_s) {
        // Each chosen paddock narrows the selection in turn.
        const int codigo = estadoListado().iCodigoListado;
        for (const QString& v : valores)
            probarCada(filas, [&] {
                return AnimalesEnPotrero(c, v, codigo, periodo.Inicial, periodo.Final, periodo.Proyeccion);
            });
        return true;
    }
    return false;
}

// The criteria read as texts: the test of an animal, or none for another criterion.
Prueba pruebaTexto(db::Connection& c, const QString& item, const QStringList& valores,
                   const basFunciones::FechasListados& periodo)
{
    if (item == u"Categoría"_s) {
        const QHash<qint32, QString> categorias = Categorias(c, periodo.Proyeccion, periodo.Final);
        return [categorias, valores](qint32 id) {
            const auto it = categorias.constFind(id);
            if (it == categorias.cend() || it->isEmpty())
                return false;
            return std::any_of(valores.begin(), valores.end(), [&](const QString& v) {
                return !v.isEmpty() && v.compare(*it, Qt::CaseInsensitive) == 0;
            });
        };
    }
    if (item == u"Sexo"_s || item == u"Toro Padre"_s || item == u"Vaca Madre"_s || item == u"Microchip"_s
        || item == u"TipoParto"_s || item == u"Familia"_s) {
        const QHash<qint32, QString> textos = TextosIdentidad(c, item);
        return [textos, valores](qint32 id) {
            const QString t = textos.value(id);
            return !t.isEmpty() && std::any_of(valores.begin(), valores.end(), [&](const QString& v) {
                return v.compare(t, Qt::CaseInsensitive) == 0;
            });
        };
    }
    if (item == u"Identificación"_s) {
        QSet<qint32> elegidos;
        db::Statement st = c.prepare(u"SELECT IDAnimal FROM Animales WHERE Nombre = ? ORDER BY IDAnimal LIMIT 1"_s);
        for (const QString& v : valores) {
            st.reset();
            st.bind(1, v);
            if (st.next())
                elegidos.insert(st.value(0).toInt());
        }
        return [elegidos](qint32 id) { return elegidos.contains(id); };
    }
    if (item == u"Toro Servicio"_s) {
        const QHash<qint32, QString> toros = TorosServicio(c, periodo.Proyeccion);
        // Whose latest service names a sire with no name on the farm: the
        // handler's; going on judges her as one without a service sire.
        const QSet<qint32> sinNombre = animalesDe(
            c, u"SELECT a.IDAnimal FROM Animales a JOIN (SELECT IDAnimal, substr(MAX(Fecha), 1, 10) AS Parto FROM Partos "
               "WHERE Fecha < ?2 GROUP BY IDAnimal) u ON u.IDAnimal = a.IDAnimal WHERE (a.Sexo IS NULL OR a.Sexo <> 0) "
               "AND (SELECT t.Nombre IS NULL FROM CaloresServicios s LEFT JOIN Animales t ON t.IDAnimal = s.IDToro "
               "  WHERE s.IDAnimal = a.IDAnimal AND s.EsServicio <> 0 AND s.Fecha < ?1 AND substr(s.Fecha, 1, 10) > u.Parto "
               "  ORDER BY s.Fecha DESC LIMIT 1) = 1"_s,
            {periodo.Proyeccion, periodo.Proyeccion.addDays(1)});
        return [toros, sinNombre, valores](qint32 id) {
            if (sinNombre.contains(id))
                sinValor();
            const QString t = toros.value(id);
            return !t.isEmpty() && std::any_of(valores.begin(), valores.end(), [&](const QString& v) {
                return v.compare(t, Qt::CaseInsensitive) == 0;
            });
        };
    }
    if (item == u"Vacia/Preñada"_s) {
        // "Vacia" keeps the empty and the served, "Preñada" the pregnant. A
        // state not read is the empty text: no value matches it.
        // One read of every animal's state; a failure is told at the step the
        // per-animal reading would have reached.
        QHash<qint32, QString> estados;
        Trampa trampa(1);
        trampa.antes = [&](const db::Error&) { trampa.paso = PasoEstadoReproductivo(c, periodo.Proyeccion); };
        if (!AtraparErrores(u"VSP"_s, kModulo, [&] { estados = EstadosReproductivos(c, periodo.Proyeccion); }, trampa))
            estados.clear();
        return [estados, valores](qint32 id) {
            const QString e = estados.value(id);
            return std::any_of(valores.begin(), valores.end(), [&](const QString& v) {
                const QString letra = v.left(1).toUpper();
                return !letra.isEmpty() && (letra == e || (letra == u"V" && e == u"S"));
            });
        };
    }
    if (item == u"Lactante/Seca"_s) {
        const QHash<qint32, QString> estados = LactantesSecas(c, periodo.Proyeccion);
        return [estados, valores](qint32 id) {
            const QString e = estados.value(id);
            return std::any_of(valores.begin(), valores.end(), [&](const QString& v) {
                return !v.isEmpty() && v.compare(e, Qt::CaseInsensitive) == 0;
            });
        };
    }
    return {};
}

Prueba pruebaCantidad(db::Connection& c, const QString& item, const QStringList& valores,
                      const basFunciones::FechasListados& periodo)
{
    if (item == u"Peso"_s) {
        const QHash<qint32, double> pesos = UltimosPesos(c, periodo.Proyeccion);
        // Whose latest weighing up to the date has no weight.
        const QSet<qint32> vacios = animalesDe(
            c, u"SELECT a.IDAnimal FROM Animales a WHERE (SELECT p.Peso IS NULL FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal "
               "AND p.Fecha < ?1 ORDER BY p.Fecha DESC, p.rowid LIMIT 1) = 1"_s,
            {periodo.Proyeccion.addDays(1)});
        const PruebaCuantitativa prueba = leerBorde(valores);
        return [pesos, vacios, prueba](qint32 id) {
            if (vacios.contains(id))
                sinValor();
            const auto it = pesos.constFind(id);
            return prueba.pasa(it == pesos.cend() ? std::nullopt : std::optional(*it), true);
        };
    }
    if (item == u"DiasAbiertos"_s || item == u"DiasGestacion"_s) {
        // The gestation days have a trap of their own: not read, every
        // animal has the 0 the look-up starts from.
        bool sinLeer = false;
        QHash<qint32, double> v;
        if (item == u"DiasAbiertos"_s) {
            v = DiasAbiertosAnimales(c, periodo.Proyeccion);
        } else {
            const int g = int(std::nearbyint(CParametrosVarios::DiasGestacion(c).value_or(0)));
            v = lecturaPropia(u"DiasGestacion"_s, 1, sinLeer,
                              [&] { return DiasGestacionAnimales(c, periodo.Proyeccion, g); });
        }
        const PruebaCuantitativa prueba = leerBorde(valores, true);
        return [v, prueba, sinLeer](qint32 id) {
            const auto it = v.constFind(id);
            // A negative count is no value: only a lone less-than keeps it.
            const double d = sinLeer ? 0.0 : it == v.cend() ? -1.0 : *it;
            if (d < 0)
                return prueba.valida && prueba.variante == PruebaCuantitativa::Menor && d < prueba.b;
            return prueba.pasa(d, false);
        };
    }
    return {};
}

// The milk criteria: the last recording, the mean, total or 305-day production.
Prueba pruebaLeche(db::Connection& c, const QString& item, const QStringList& valores,
                   const basFunciones::FechasListados& periodo)
{
    if (item == u"UltProdLeche"_s || item == u"ProdPromLeche"_s || item == u"ProdAcumulada"_s
        || item == u"Prod305dias"_s) {
        QHash<qint32, double> v;
        // The last recording's look-up has a trap of its own (its step 2
        // opens the recordings): not read, every animal has its 0 litres.
        bool sinLeer = false;
        // Females cut off the day before their first milking: the
        // lactation's figures average over no days.
        QSet<qint32> sinDias;
        const bool totalAntes = item == u"ProdAcumulada"_s;
        if (item == u"UltProdLeche"_s) {
            v = lecturaPropia(u"UltimoControlLechero"_s, 2, sinLeer,
                              [&] { return UltimosControlesLecheros(c, periodo.Proyeccion); });
            for (auto it = v.begin(); it != v.end();)
                it = *it > -1 ? std::next(it) : v.erase(it);  // negative litres: no value
        } else {
            const QHash<qint32, Leche> leche = ProduccionesLecheras(c, periodo.Proyeccion);
            for (auto it = leche.cbegin(); it != leche.cend(); ++it) {
                const QString& t = item == u"ProdPromLeche"_s   ? it->dias
                                   : item == u"ProdAcumulada"_s ? it->total
                                                                : it->total305;
                if (t != u"-")
                    v.insert(it.key(), t.toDouble());
                if (it->dias == u"0"_s)
                    sinDias.insert(it.key());
            }
        }
        PruebaCuantitativa prueba = leerBorde(valores);
        prueba.faltaNuncaPasa = true;
        return [v, prueba, sinLeer, sinDias, totalAntes](qint32 id) {
            // ProduccionLechera's average over no days is a division by zero
            // for its own trap (its results' step): a retry divides again;
            // leaving keeps only the total, set before it.
            if (sinDias.contains(id)) {
                const auto division = [] {
                    throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s);
                };
                if (!AtraparErrores(u"ProduccionLechera"_s, kModulo, division, 8).siguio() && !totalAntes
                    && !prueba.fallaEnComparacion)
                    return false;  // no figure: "-" passes no test
            }
            // A value or lower bound that is no number fails each animal's
            // test, and going on past the failed test confirms her.
            if (prueba.fallaEnComparacion)
                return true;
            if (sinLeer)
                return prueba.pasa(0.0, false);
            const auto it = v.constFind(id);
            return prueba.pasa(it == v.cend() ? std::nullopt : std::optional(*it), false);
        };
    }
    return {};
}

// Age, calving number, condition and services: whole counts but the condition.
Prueba pruebaConteo(db::Connection& c, const QString& item, const QStringList& valores,
                    const basFunciones::FechasListados& periodo)
{
    if (item == u"EdadMeses"_s || item == u"NumeroParto"_s || item == u"CondicionCorporal"_s
        || item == u"NumeroServicios"_s) {
        QHash<qint32, double> v;
        PruebaCuantitativa prueba;
        bool faltaPasaMenor = true;
        // Whose value is empty (no birth date; a latest row up to the date
        // that holds none): no number to take.
        QSet<qint32> sinValorLeido;
        if (item == u"EdadMeses"_s) {
            v = EdadesMeses(c, periodo.Proyeccion);
            sinValorLeido = animalesDe(c, u"SELECT IDAnimal FROM Animales WHERE Nacimiento IS NULL"_s);
            prueba = leerBorde(valores, true);
            prueba.igualEntero = true;
            faltaPasaMenor = false;  // no birth date: no age to judge
        } else if (item == u"NumeroParto"_s) {
            v = NumerosParto(c, periodo.Proyeccion, &sinValorLeido);
            prueba = leerBorde(valores, true);
        } else if (item == u"CondicionCorporal"_s) {
            v = CondicionesCorporales(c, periodo.Proyeccion, &sinValorLeido);
            prueba = leerBorde(valores);
        } else {
            v = NumerosServicios(c, periodo.Proyeccion);
            prueba = leerBorde(valores, true, true);
            prueba.faltaNuncaPasa = true;
        }
        return [v, prueba, faltaPasaMenor, sinValorLeido](qint32 id) {
            if (sinValorLeido.contains(id))
                sinValor();
            // The value or lower bound is read inside the comparison: one
            // that is no number fails the test, and going on past it
            // confirms the animal.
            if (prueba.fallaEnComparacion)
                return true;
            const auto it = v.constFind(id);
            return prueba.pasa(it == v.cend() ? std::nullopt : std::optional(*it), faltaPasaMenor);
        };
    }
    return {};
}

}  // namespace

namespace {

// What the connection and its file had written at a moment: the rows any
// statement changed on it, its schema's version, which a table made or
// dropped moves, and the file's version, which other connections' writes
// move.
struct Escrito {
    const void* conexion = nullptr;
    qint64 cambios = -1, esquema = -1, version = -1;
    bool operator==(const Escrito&) const = default;
};

Escrito escrito(db::Connection& c)
{
    return {c.id(), c.totalChanges(), c.scalar(u"PRAGMA schema_version"_s).toLongLong(),
            c.scalar(u"PRAGMA data_version"_s).toLongLong()};
}

// Whether nothing was written since the note was taken; the note is spent.
bool nadaEscrito(Escrito& nota, db::Connection& c)
{
    const Escrito n = std::exchange(nota, {});
    return n.conexion == c.id() && n == escrito(c);
}

// After a copy of the farm's animals alone (CopiaDeAnimalesDeLaFinca), and
// after Incluidos made of every animal on top of it: each good for the next
// step only.
Escrito g_copiaDeAnimales, g_sinCorte;

}  // namespace

void CopiaDeAnimalesDeLaFinca(db::Connection& c) { g_copiaDeAnimales = escrito(c); }

bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, bool verFiltro)
{
    Escrito copia = std::exchange(g_copiaDeAnimales, {});
    g_sinCorte = {};
    // With no farm (only the plain selection runs so) each of its statements
    // fails in turn: the rebuild's drop, create and insert, the working
    // set's opening, its emptying and the read of the farm's animals, which
    // leaves no animal to add.
    if (!c) {
        basFunciones::PasosSinFinca(u"GenerarSeleccionados"_s, kModulo, {0, 0, 0, 0, 0, 0});
        return false;
    }
    return AtraparErrores(u"GenerarSeleccionados"_s, kModulo, [&] {
        const bool deAnimales = nadaEscrito(copia, *c);
        TerminarLecturas(*c, u"Incluidos"_s);
        if (!verFiltro) {
            db::Transaction t(c, db::Durability::WorkTables);
            db::dropWorkTable(*c, u"Incluidos"_s);
            c->execute(u"CREATE TABLE Incluidos (IDAnimal INTEGER, Confirmado BOOLEAN)"_s);
            c->execute(u"INSERT INTO Incluidos (IDAnimal, Confirmado) SELECT IDAnimal, -1 FROM Animales"_s);
            t.commit();
            if (deAnimales)
                g_sinCorte = escrito(*c);
            return;
        }

        // The criteria with values; with none every row's animal is chosen
        // as it stands, and the rows need not be read out.
        std::vector<std::pair<const Criterio*, QStringList>> criterios;
        if (c->hasTable(u"Filtro"_s))  // a farm that never saved criteria has none
            for (const Criterio& cr : kCriterios)
                if (QStringList valores = valoresFiltro(*c, cr); !valores.isEmpty())
                    criterios.emplace_back(&cr, std::move(valores));
        if (criterios.empty()) {
            IncluirFilasPersonalizado(*c);
            return;
        }

        // The candidates: one per listing row, duplicates kept.
        std::vector<qint32> filas;
        {
            db::Statement st = c->prepare(u"SELECT CAST(Animal AS INTEGER) FROM Personalizado ORDER BY rowid"_s);
            while (st.next())
                filas.push_back(st.int32(0));
        }
        const basFunciones::FechasListados periodo = basFunciones::ObtenerFechasListados();
        QStringList sinEvaluar;
        try {
            for (const auto& [cr, valores] : criterios) {
                if (filas.empty())
                    break;
                const QString item = QString::fromUtf16(cr->item);
                if (estrechar(*c, item, valores, periodo, filas))
                    continue;
                // The criterion's reads; a failure says whether it was one of
                // a text criterion or of a quantity.
                std::optional<db::Error> fallo;
                bool deTexto = false;
                const auto construir = [&]() -> Prueba {
                    fallo.reset();
                    try {
                        deTexto = true;
                        Prueba p = pruebaTexto(*c, item, valores, periodo);
                        deTexto = false;
                        for (auto otra : {pruebaCantidad, pruebaLeche, pruebaConteo})
                            if (!p)
                                p = otra(*c, item, valores, periodo);
                        return p;
                    } catch (const db::Error& e) {
                        fallo.emplace(e);
                    }
                    return {};
                };
                Prueba pasa = construir();
                if (!pasa && !fallo) {
                    sinEvaluar << item;
                    continue;
                }
                // Judged into a copy: a leave keeps the rows as they stood.
                std::vector<qint32> quedan;
                quedan.reserve(filas.size());
                std::size_t i = 0;
                // A failed read stands for each animal's look-up in turn: the
                // animal in hand goes to the handler; retry reads again for
                // her, and past the failure a text criterion's animal is
                // confirmed (the confirming edit is the next step) and a
                // quantity's is compared with 0, as one with nothing read.
                // The next animal's look-up reads again.
                for (; fallo && i < filas.size(); ++i) {
                    bool reintentada = false;
                    for (;;) {
                        const auto a = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                            fallo->number, fallo->description, u"GenerarSeleccionados"_s, kModulo, 0));
                        if (a == ControlErrores::Accion::Salir)
                            throw FinSeleccion{};
                        if (a == ControlErrores::Accion::Continuar)
                            break;
                        pasa = construir();
                        if (!fallo) {
                            reintentada = true;
                            break;
                        }
                    }
                    if (reintentada)
                        break;
                    if (deTexto || LeerPrueba(valores).pasa(0.0, false))
                        quedan.push_back(filas[i]);
                    if (i + 1 < filas.size())
                        pasa = construir();
                }
                if (!pasa && !fallo)
                    i = filas.size();  // read again, the criterion has no test
                for (; !fallo && i < filas.size(); ++i)
                    if (pasa(filas[i]))
                        quedan.push_back(filas[i]);
                filas = std::move(quedan);
            }
        } catch (const FinSeleccion&) {
            EscribirIncluidos(*c, filas);
            return;
        }
        if (!sinEvaluar.isEmpty())
            ControlErrores::ManejoErrores(ControlErrores::Err::Registro,
                                          u"Criterios sin evaluar en este listado: %1"_s.arg(sinEvaluar.join(u", "_s)),
                                          u"GenerarSeleccionados"_s, kModulo, 0);

        EscribirIncluidos(*c, filas);
    });
}

namespace {

// The chosen animals marked by number, for a cut the engine runs in one
// pass: reading the rows out only to learn that all stay cost as much as
// the cut, and the delete over Incluidos probes a built index per row.
// Nullopt when a chosen animal is held as anything but a whole number or
// is out of the marks' reach: the engine's delete judges those. No mark
// when none is chosen.
std::optional<std::vector<char>> marcasIncluidos(db::Connection& c)
{
    std::vector<char> marcas;
    db::Statement st = c.prepare(u"SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL"_s);
    while (st.next()) {
        if (st.cellType(0) != db::CellType::Integer)
            return std::nullopt;
        const qint64 id = st.int64(0);
        if (id < 0 || id >= (qint64(1) << 24))
            return std::nullopt;
        if (size_t(id) >= marcas.size())
            marcas.resize(size_t(id) + 1, 0);
        marcas[size_t(id)] = 1;
    }
    return marcas;
}

}  // namespace

bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c, const PasosFiltrado& pasos)
{
    // With no farm each step fails in turn and nothing is cut.
    if (!c) {
        basFunciones::PasosSinFinca(u"FiltrarPersonalizado"_s, pasos.modulo, pasos.sinFinca);
        return false;
    }
    Escrito incluidos = std::exchange(g_sinCorte, {});
    // Whether every row's animal is chosen, read before the drop below
    // writes: the cut would keep them all.
    bool todos = false;
    // The last filtering's copy goes first; left there, nothing is cut.
    if (!AtraparErrores(u"FiltrarPersonalizado"_s, pasos.modulo, [&] {
            todos = nadaEscrito(incluidos, *c);
            if (!c->hasTable(u"Personalizado2"_s))
                return;
            TerminarLecturas(*c, u"Personalizado2"_s);
            db::dropWorkTable(*c, u"Personalizado2"_s);
        }, pasos.borrado).siguio())
        return false;
    if (!c->hasTable(u"Personalizado"_s) || !TieneColumnaAnimal(*c))
        return true;
    // The rows are cut in place: the copy the cut would be made from is not
    // kept, as nothing reads it.
    const ResultadoPaso corte = AtraparErrores(u"FiltrarPersonalizado"_s, pasos.modulo, [&] {
        TerminarLecturas(*c, u"Personalizado"_s);
        if (std::exchange(todos, false))
            return;
        const std::optional<std::vector<char>> marcas = marcasIncluidos(*c);
        if (marcas && marcas->empty()) {
            // None chosen: every row goes, which the delete does row by row.
            if (c->scalar(u"SELECT EXISTS (SELECT 1 FROM Personalizado)"_s).toLongLong() == 0)
                return;
            db::Transaction t(c, db::Durability::WorkTables);
            c->execute(u"DELETE FROM Personalizado"_s);
            t.commit();
            return;
        }
        MarcasSql* m = marcas ? MarcasDe(*c) : nullptr;
        db::Transaction t(c, db::Durability::WorkTables);
        // The cast is the delete's own: Null for a cell of no value.
        if (m)
            ConMarcas(*m, *c, *marcas, u"DELETE FROM Personalizado WHERE NOT Marcado(CAST(Animal AS INTEGER))"_s);
        else
            c->execute(u"DELETE FROM Personalizado WHERE Animal IS NULL OR CAST(Animal AS INTEGER) NOT IN "
                       "(SELECT IDAnimal FROM Incluidos WHERE IDAnimal IS NOT NULL)"_s);
        t.commit();
    }, pasos.corte);
    if (corte || !pasos.vaciaSinCorte)
        return bool(corte);
    // The filtered table was never made: the listing goes on over no rows,
    // never over rows of animals the selection left out (an emptying that
    // fails as well is told, and the run ends).
    return bool(AtraparErrores(u"FiltrarPersonalizado"_s, pasos.modulo, [&] {
        TerminarLecturas(*c, u"Personalizado"_s);
        db::Transaction t(c, db::Durability::WorkTables);
        c->execute(u"DELETE FROM Personalizado"_s);
        t.commit();
    }, Trampa(pasos.corte)));
}

}  // namespace basListados::camino
