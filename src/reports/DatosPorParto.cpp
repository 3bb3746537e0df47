#include "reports/DatosPorParto.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/ControlErrores.h"
#include "reports/AvisoInforme.h"
#include "reports/FormatoInforme.h"

#include <QVariant>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace basInformes {

namespace {

// InformePorParto's value columns are named by calving number, 0 to 10.
constexpr int kPrimeraColumna = 0;
constexpr int kUltimaColumna = 10;

bool esColumna(qint64 parto) { return parto >= kPrimeraColumna && parto <= kUltimaColumna; }

// The handler's "leave" while the cells are written: the routine ends with
// the cells written so far.
struct DejarDatos {};

// One read or the store of the routine as one statement of its trap
// (`trampa`, step 0): true when it ran; false when gone on past; left, the
// routine ends with the cells computed so far (DejarDatos).
template <class Paso>
bool sentencia(const QString& trampa, Paso&& paso)
{
    try {
        return AvisoInforme::Sentencia(trampa, std::forward<Paso>(paso));
    } catch (const db::Error& e) {
        if (e.number == ControlErrores::Err::SinRegistroActual)
            throw DejarDatos{};
        throw;
    }
}

// A calving number without a column: its cell cannot be written. The
// routine's handler is asked; going on passes over the cell.
void sinColumna(const QString& procedimiento, qint64 parto)
{
    if (!AvisoInforme::Preguntar(db::err::kItemNotFound, db::messageFor(db::err::kItemNotFound, QString::number(parto)),
                                 procedimiento))
        throw DejarDatos{};
}

// The cells of InformePorParto as they stand, changed in memory and written
// back, the changed ones only, in one transaction.
class Celdas {
public:
    Celdas(db::Connection& c, QString procedimiento) : procedimiento(std::move(procedimiento)), m_c(c) {}

    // The cells as they stand, read once for the rates (a statement of the
    // trap). Gone on past, no cell is known: each one computed is written,
    // a row the table lacks changing nothing.
    void leer()
    {
        QStringList columnas;
        for (int k = kPrimeraColumna; k <= kUltimaColumna; ++k)
            columnas << u"\"%1\""_s.arg(k);
        const auto lectura = [&] {
            m_valores.clear();
            db::Statement st = m_c.prepare(u"SELECT numero, %1 FROM InformePorParto"_s.arg(columnas.join(u", "_s)));
            while (st.next()) {
                const int fila = st.value(0).toInt();
                for (int k = kPrimeraColumna; k <= kUltimaColumna; ++k)
                    m_valores[{fila, k}] = st.value(1 + k - kPrimeraColumna);
            }
        };
        if (!sentencia(procedimiento, lectura)) {
            m_valores.clear();
            m_sinLeer = true;
        }
    }

    QVariant valor(int fila, int columna) const
    {
        const auto it = m_valores.find({fila, columna});
        return it == m_valores.end() ? QVariant() : it->second;
    }
    double numero(int fila, int columna) const { return valor(fila, columna).toDouble(); }

    // A row that the template lacks is not created.
    void fijar(int fila, int columna, double v)
    {
        if (!m_sinLeer && !m_valores.contains({fila, columna}))
            return;
        m_valores[{fila, columna}] = v;
        m_cambiadas[{fila, columna}] = v;
    }

    // One statement of the trap: gone on past, nothing is stored.
    void guardar()
    {
        if (m_cambiadas.empty())
            return;
        sentencia(procedimiento, [&] {
            db::Transaction t(m_c.shared_from_this());
            for (const auto& [celda, v] : m_cambiadas)
                m_c.execute(u"UPDATE InformePorParto SET \"%1\" = ? WHERE numero = ?"_s.arg(celda.second),
                            {v, celda.first});
            t.commit();
        });
    }

    // The routine whose trap each read and the store run under, one
    // statement each, and whose handler hears of a failed cell.
    const QString procedimiento;

private:
    db::Connection& m_c;
    std::map<std::pair<int, int>, QVariant> m_valores;
    std::map<std::pair<int, int>, double> m_cambiadas;
    bool m_sinLeer = false;
};

// The females of the interval (vw_PartosHembraListados) read once into a
// temporary table: for each figure of the calving views, her calving number
// (dated calvings, as the views count them) on the day it counts, null where
// that view leaves her out. The seven views would each read the animals
// again. The rows keep the view's order, which the average age sums in.
// `soloFinal`: only the adult females at the end are wanted, the females
// present then alone, the other columns null.
//
// The days of each female are written first, then her calvings are read
// once for the four counts; a female no figure counts is left out.
class Hembras {
public:
    Hembras(db::Connection& c, bool soloFinal) : m_c(c), m_soloFinal(soloFinal) {}

    // Built once, by the first read that needs it: a build that failed is
    // tried again by the next.
    void asegurar()
    {
        if (m_hecha)
            return;
        construir(m_soloFinal);
        m_hecha = true;
    }
    db::Connection& conexion() { return m_c; }

    ~Hembras()
    {
        try {
            m_c.execute(u"DROP TABLE IF EXISTS temp.HembrasPorPartoDias"_s);
            m_c.execute(u"DROP TABLE IF EXISTS temp.HembrasPorParto"_s);
        } catch (...) {
            // the next run drops it before its build
        }
    }
    Hembras(const Hembras&) = delete;
    Hembras& operator=(const Hembras&) = delete;

private:
    void construir(bool soloFinal)
    {
        const auto si = [&](const QString& cuando, const QString& dia) {
            return soloFinal ? u"NULL"_s : u"CASE WHEN %1 THEN %2 END"_s.arg(cuando, dia);
        };
        const QString enFinal = u"h.Entrada <= h.Final AND (h.Salida IS NULL OR h.Salida > h.Final)"_s;
        m_c.execute(u"DROP TABLE IF EXISTS temp.HembrasPorParto"_s);
        m_c.execute(u"DROP TABLE IF EXISTS temp.HembrasPorPartoDias"_s);
        // The view's LIMIT keeps it from being flattened into the tests
        // below: each day's date() runs once a row, not once a test.
        m_c.execute(
            u"CREATE TEMP TABLE HembrasPorPartoDias AS SELECT * FROM (SELECT h.IDAnimal AS IDAnimal, %1 AS dInicial, "
            "CASE WHEN %2 THEN h.Final END AS dFinal, %3 AS dEntrada, %4 AS dSalida, h.IDMotivoSalida AS motivo, "
            "h.Nacimiento IS NOT NULL AS nacida, %5 AS edad FROM (SELECT IDAnimal, Entrada, Salida, IDMotivoSalida, "
            "Nacimiento, Inicial, Final FROM vw_PartosHembraListados LIMIT -1) h%6) "
            "WHERE dInicial IS NOT NULL OR dFinal IS NOT NULL OR dEntrada IS NOT NULL OR dSalida IS NOT NULL"_s.arg(
                si(u"h.Entrada <= h.Inicial AND (h.Salida IS NULL OR h.Salida > h.Inicial)"_s, u"h.Inicial"_s),
                enFinal, si(u"h.Entrada BETWEEN h.Inicial AND h.Final"_s, u"h.Entrada"_s),
                si(u"h.Salida BETWEEN h.Inicial AND h.Final"_s, u"h.Salida"_s),
                soloFinal ? u"NULL"_s : u"(julianday(h.Final) - julianday(h.Nacimiento)) / 30.416"_s,
                soloFinal ? u" WHERE "_s + enFinal : QString()));
        const auto cuenta = [](const QString& dia) {
            return u"CASE WHEN d.%1 IS NOT NULL THEN COUNT(CASE WHEN date(p.Fecha) <= d.%1 THEN 1 END) END"_s.arg(dia);
        };
        m_c.execute(u"CREATE TEMP TABLE HembrasPorParto AS SELECT %1 AS pInicial, %2 AS pFinal, %3 AS pEntrada, "
                    "%4 AS pSalida, d.motivo AS motivo, d.nacida AS nacida, d.edad AS edad "
                    "FROM temp.HembrasPorPartoDias d LEFT JOIN Partos p ON p.IDAnimal = d.IDAnimal AND p.IDParto > 0 "
                    "GROUP BY d.rowid ORDER BY d.rowid"_s.arg(cuenta(u"dInicial"_s), cuenta(u"dFinal"_s),
                                                               cuenta(u"dEntrada"_s), cuenta(u"dSalida"_s)));
        m_c.execute(u"DROP TABLE temp.HembrasPorPartoDias"_s);
    }

    db::Connection& m_c;
    const bool m_soloFinal;
    bool m_hecha = false;
};

// Each view's rows from the table above, grouped as the view groups them.
enum class Figura { Inicial, Entradas, Salidas, Muertes, Final, Vacas, Edad };

QString consulta(Figura f)
{
    const auto contar = [](const QString& columna, const QString& condicion) {
        return u"SELECT numeroparto, COUNT(*) FROM (SELECT %1 AS numeroparto FROM temp.HembrasPorParto "
               "WHERE %1 IS NOT NULL%2) GROUP BY numeroparto"_s.arg(columna, condicion);
    };
    switch (f) {
    case Figura::Inicial: return contar(u"pInicial"_s, {});
    case Figura::Entradas: return contar(u"pEntrada"_s, {});
    case Figura::Salidas: return contar(u"pSalida"_s, u" AND (motivo IS NULL OR motivo <> 2)"_s);
    case Figura::Muertes: return contar(u"pSalida"_s, u" AND motivo = 2"_s);
    case Figura::Final: return contar(u"pFinal"_s, {});
    case Figura::Vacas: return contar(u"pFinal"_s, u" AND pFinal > 0"_s);
    case Figura::Edad:
        return u"SELECT numeroparto, AVG(edad) FROM (SELECT pFinal AS numeroparto, edad FROM temp.HembrasPorParto "
               "WHERE pFinal IS NOT NULL AND nacida) GROUP BY numeroparto"_s;
    }
    return {};
}

// The rows of a figure by calving number, in the order read, then ordered
// by calving number (the order read kept within one number). Each figure's
// read stands for its view's and is one statement of the routine's trap
// (the females' table built within it when not yet): gone on past, the
// figure has no rows and its row is left as it stood.
std::vector<std::pair<qint64, double>> leer(const Celdas& t, Hembras& h, Figura figura, bool hastaDiez = false)
{
    std::vector<std::pair<qint64, double>> r;
    const auto lectura = [&] {
        r.clear();
        h.asegurar();
        db::Statement st = h.conexion().prepare(consulta(figura));
        while (st.next()) {
            if (st.value(0).isNull())
                continue;
            const qint64 n = st.value(0).toLongLong();
            if (hastaDiez && n > kUltimaColumna)
                continue;
            r.emplace_back(n, st.value(1).toDouble());
        }
    };
    if (!sentencia(t.procedimiento, lectura))
        r.clear();
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return r;
}

// A figure per calving number into its row: summed per number, or the last
// row read of each number.
void figura(Celdas& t, Hembras& h, int fila, Figura cual, bool sumar, bool dosDecimales, bool hastaDiez = false)
{
    std::map<qint64, double> porParto;
    for (const auto& [n, v] : leer(t, h, cual, hastaDiez)) {
        if (sumar)
            porParto[n] += v;
        else
            porParto[n] = v;
    }
    for (const auto& [n, v] : porParto) {
        if (esColumna(n))
            t.fijar(fila, int(n), dosDecimales ? FormatoInforme::Redondear(v, 2) : v);
        else
            sinColumna(t.procedimiento, n);
    }
}

// Rates per adult female (rows `tasas`, from the rows `numeradores`) and the
// share of each calving number among the adult females (row `reparto`), for
// calving numbers 1 to 10. A column without adult females keeps its rates; a
// herd without any keeps its shares too.
void tasas(Celdas& t, int vacas, const int (&numeradores)[3], const int (&filas)[3], int reparto)
{
    for (int i = 0; i < 3; ++i)
        for (int k = 1; k <= kUltimaColumna; ++k) {
            const QVariant d = t.valor(vacas, k);
            if (d.isNull() || d.toDouble() == 0)
                continue;
            t.fijar(filas[i], k, FormatoInforme::Redondear(t.numero(numeradores[i], k) / d.toDouble(), 2));
        }
    double total = 0;
    for (int k = 1; k <= kUltimaColumna; ++k)
        total += t.numero(vacas, k);
    if (total == 0)
        return;
    for (int k = 1; k <= kUltimaColumna; ++k)
        t.fijar(reparto, k, FormatoInforme::Redondear(t.numero(vacas, k) / total, 2));
}

const Figura kMovimientos[] = {Figura::Inicial, Figura::Entradas, Figura::Salidas, Figura::Muertes, Figura::Final};

// Rows base..base+10 of one population block (base 1; base 25 for the
// reproduction block, whose row 25 holds heats, so `conInicial` is false):
// the animals at the start, entries, exits, deaths, the end, adult females,
// three rates, shares and ages.
void bloque(Celdas& t, Hembras& h, int base, bool conInicial, bool sumar, bool edadDesdeCero)
{
    for (int i = conInicial ? 0 : 1; i < 5; ++i)
        figura(t, h, base + i, kMovimientos[i], sumar, false);
    figura(t, h, base + 5, Figura::Vacas, sumar, true, true);
    tasas(t, base + 5, {base + 1, base + 2, base + 3}, {base + 6, base + 7, base + 8}, base + 9);
    std::map<qint64, double> edades;
    for (const auto& [n, v] : leer(t, h, Figura::Edad, true))
        if (edadDesdeCero || n != 0)
            edades[n] = v;
    for (const auto& [n, v] : edades)
        if (esColumna(n))
            t.fijar(base + 10, int(n), FormatoInforme::Redondear(v, 2));
}

void vacasProduccion(Celdas& t, Hembras& h)
{
    figura(t, h, 65, Figura::Vacas, false, true, true);
}

// A data step's run under its routine's trap (`trampa`): each read and the
// store is one statement of it, retried alone, gone on past as no rows;
// left, the cells computed so far are stored.
template <class Cuerpo>
void conTrampa(const std::shared_ptr<db::Connection>& c, const QString& trampa, bool soloFinal, Cuerpo&& cuerpo)
{
    Celdas t(*c, trampa);
    Hembras hembras(*c, soloFinal);
    try {
        t.leer();
        cuerpo(t, hembras);
    } catch (const DejarDatos&) {
        // left on the handler's answer: the cells computed so far are kept
    }
    try {
        t.guardar();
    } catch (const DejarDatos&) {
        // left at the store: nothing of it was kept
    }
}

}  // namespace

void GenerarDatosPorParto(const std::shared_ptr<db::Connection>& c, int subtipo)
{
    if (subtipo != 1 && subtipo != 3)
        return;
    conTrampa(c, u"GenerarDatosPorParto"_s, subtipo == 3, [&](Celdas& t, Hembras& hembras) {
        if (subtipo == 1)
            bloque(t, hembras, 1, true, true, false);
        else
            vacasProduccion(t, hembras);
    });
}

void GenerarDatosPorProductividad(const std::shared_ptr<db::Connection>& c, int subtipo)
{
    if (subtipo < 1 || subtipo > 3)
        return;
    const QString trampa = u"GenerarDatosPorProductividad"_s;
    conTrampa(c, trampa, subtipo == 3, [&](Celdas& t, Hembras& hembras) {
        if (subtipo == 1) {
            bloque(t, hembras, 1, true, false, true);
        } else if (subtipo == 2) {
            // Heats: twelve rows of the maiden females' count (what each of them
            // should count apart is not set), one of the adult females'; each
            // count read once.
            double cuenta = 0;
            if (sentencia(trampa, [&] { cuenta = c->scalar(u"SELECT COUNT(*) FROM vw_calores_novillas"_s).toDouble(); }))
                for (int fila = 13; fila <= 24; ++fila)
                    t.fijar(fila, 1, cuenta);
            if (sentencia(trampa, [&] { cuenta = c->scalar(u"SELECT COUNT(*) FROM vw_calores_vacas"_s).toDouble(); }))
                t.fijar(25, 1, cuenta);
            // Rows 26 to 35 are rows 2 to 11 again: base 25 puts entries on 26.
            bloque(t, hembras, 25, false, false, true);
        } else {
            vacasProduccion(t, hembras);
        }
    });
}

}  // namespace basInformes
