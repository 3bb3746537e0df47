/*
 * Works out listing cells for one animal at a time: a column name becomes a number through
 * kColumnas, the number picks a family in kFamilias, and that family's member function returns the
 * cell's text. Datos keeps whole-table reads as maps filled on first use, so later rows cost
 * look-ups and see the data as first loaded. Several cells read other cells of the same row
 * through FilaCalculo, or write extra ones, so the cells they depend on must be filled first. The
 * margins by age live in one table shared by the whole process, which a new ColumnasCalculadas
 * empties.
 */
#include "listings/ColumnasCalculadas.h"

#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/ContadorOcurrencias.h"
#include "listings/MedidasCalculo.h"
#include "listings/MotorCalculo.h"
#include "listings/ProduccionAnimal.h"
#include "listings/TablasListado.h"
#include "listings/ValorPorEdad.h"
#include "listings/ValoresAnimal.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados {

namespace calculo {
// The computed columns, by the engine's dispatch number.
enum Columna : int {
    // The numbers run on from 1, which leaves 0 free to mean "no such column". kTipoParto has to
    // stay last, because familiaDe sizes its index by it.
    kAnotaciones = 1, kCategoria, kRaza, kNumeroServicios, kVSP, kLactanciaPromedio, kLactanciaTotal,
    kLeche305, kDiasLactancia, kAcumuladoLecheT, kPromAcumT, kAcumulado305T, kGananciaDiaria,
    kLecheUltimoControl, kValorRelativo, kPartoVacaAnio, kPromedioLactancia, kMargenLeche, kMargenCarne,
    kMargenVaca, kValorRelativoVaca, kAcumuladoLeche, kAcumulado305, kPromAcum, kNumServ,
    kPartoEsperadoServicios, kFechaSecar, kFecha, kRazaToro, kToroUltServicio, kServicioPospartoMacho,
    kDiasAbiertos, kDiasAbiertosServicio, kPartoEsperadoPalpacion, kPartoEsperado, kEmpleadoServicio,
    kInterpartoPromedio, kPromInterp, kCriaParto, kKgAlimento, kAlimento, kKgSal, kGanPesoAcum,
    kLecheLactancia, kGruposFechas, kGruposNombres, kPartoEsperadoFecha, kPartoActualPadre,
    kServicioMachoRaza, kGananciaAcumulada, kValor, kTipoParto,
};

// A numeric farm setting's typed getter.
using Ajuste = std::optional<double> (*)(db::Connection&);

// A stored date: "yyyy-mm-dd", a time of day after it ignored.
inline QDate fechaIso(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return {};
    // The text is fetched before its length: column_text converts the value to UTF-8 and
    // column_bytes then measures that text.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    const int n = sqlite3_column_bytes(st, col);
    // Covers empty and short texts, so the fixed positions 0 to 9 can be read below without
    // further bounds checks.
    if (n < 10)
        return {};
    auto num = [t](int desde, int largo) {
        int v = 0;
        for (int i = desde; i < desde + largo; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (t[4] != '-' || t[7] != '-')
        return {};
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

// Keeps NULL apart from a stored 0, which sqlite3_column_int64 alone would merge.
inline std::optional<qint64> entero(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(st, col);
}

inline QString texto(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
}

// The text of a cell with nothing to show. It is also read back: the margin and supplement columns
// take "-" in a source cell as no value. It differs from nullopt, which gives no text at all.
inline const QString kGuion = QStringLiteral("-");

// 5 March 2024 gives "5/03/2024" here and "2024/03/05" from amd. FechaDeCelda reads both forms
// back, which matters because some columns take their dates from cells written earlier.
inline QString dma(const QDate& d) { return d.toString(QStringLiteral("d/MM/yyyy")); }
inline QString amd(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// The date is valid in the rows leerPartos keeps. The number may be missing, and ultimoParto
// passes over such calvings.
struct Parto {
    QDate fecha;
    std::optional<qint64> numero;  // IDParto
    std::optional<qint64> cria;    // IDCria
};

// One row of CaloresServicios, which mixes plain heats and services; servicio tells them apart.
struct Celo {
    QDate fecha;
    std::optional<qint64> toro;
    std::optional<qint64> empleado;
    bool servicio = false;
};

struct Membresia {
    QDate entrada;  // null: no entry date
    std::optional<QString> grupo;  // absent: the group is not listed; a null name: empty
    bool grupoListado = false;
};

// Characters read as a number in the C form, all of them; nullopt when
// they are not one (a leading "+" taken).
inline std::optional<double> numeroC(const char* ini, const char* fin)
{
    // from_chars takes no leading "+", so it is stepped over, unless another sign follows: "+-5"
    // must stay unreadable.
    if (fin - ini > 1 && *ini == '+' && ini[1] != '-' && ini[1] != '+')
        ++ini;
    double v = 0;
    const auto [hasta, ec] = std::from_chars(ini, fin, v);
    // The reading has to use up the whole range, so "12kg" is no number here, whereas
    // numeroInicial reads 12 from it.
    return ec == std::errc() && hasta == fin ? std::optional(v) : std::nullopt;
}

// A text read as a number in the C form, blanks around it ignored, without
// building strings: a listing reads many. `sinComas` drops "," first (the
// thousands separator). Texts the quick reading cannot take go through
// QString's own reader.
inline std::optional<double> leerNumero(QStringView t, bool sinComas)
{
    t = t.trimmed();
    char buf[64];
    qsizetype n = 0;
    for (const QChar ch : t) {
        if (sinComas && ch == u',')
            continue;
        // A character outside ASCII, or more than 64 characters, sets n to -1, which skips the
        // quick reading and leaves the text to QString below.
        if (ch.unicode() >= 128 || n == qsizetype(sizeof buf)) {
            n = -1;
            break;
        }
        buf[n++] = char(ch.unicode());
    }
    // An empty text has n at 0 and also goes on to QString's reader, which refuses it, so the
    // result is nullopt. With sinComas "1,250" arrives here as "1250"; without it the comma stays
    // and both readings refuse the text.
    if (n > 0)
        if (const auto v = numeroC(buf, buf + n))
            return v;
    QString q = t.toString();
    if (sinComas)
        q.remove(u',');
    bool ok = false;
    const double v = q.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// A whole text read as a number.
inline std::optional<double> numeroDeTexto(const QString& t) { return leerNumero(t, false); }

// The number a text begins with, "." the decimal point, blanks ignored;
// 0 for a text that begins with none ("-" reads 0, "12,5" reads 12).
inline double numeroInicial(const QString& t)
{
    QVarLengthArray<char, 64> n;
    bool punto = false;
    for (const QChar ch : t) {
        if (ch == u' ')
            continue;
        const char16_t u = ch.unicode();
        // A second point ends the number and a sign counts only as the first character kept.
        // "12.5.3" gives 12.5, and since blanks are skipped inside the number too, "1 250 kg"
        // gives 1250.
        if ((u >= u'0' && u <= u'9') || (u == u'.' && !punto) || ((u == u'-' || u == u'+') && n.isEmpty())) {
            punto = punto || u == u'.';
            n.append(char(u));
        } else {
            break;
        }
    }
    if (n.isEmpty())
        return 0;
    if (const auto v = numeroC(n.data(), n.data() + n.size()))
        return *v;
    bool ok = false;
    const double v = QString::fromLatin1(n.data(), n.size()).toDouble(&ok);
    return ok ? v : 0;
}

// A whole text read as a number, "," as the thousands separator ("1,250").
inline std::optional<double> numeroCompleto(const QString& t) { return leerNumero(t, true); }

// The margin-by-age table the valuation family adds to.
std::array<MargenEdad, 26>& margenes();

// An animal's entries in a map by animal, without copying them.
template <typename T>
const std::vector<T>& de(const QHash<qint32, std::vector<T>>& mapa, qint32 id)
{
    // One shared empty vector stands in for animals without entries, so a reference can be
    // returned in both cases. A reference into the map holds only while the map is unchanged,
    // which is so once its loader has finished.
    static const std::vector<T> ninguno;
    const auto it = mapa.constFind(id);
    return it == mapa.cend() ? ninguno : *it;
}

// Halves away from zero, as the "0" pattern rounds.
inline qint64 redondeoPatron(double v) { return qint64(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace calculo

using namespace calculo;

// The working state of one run. The connection is held by reference and must outlive it, while the
// period is copied. Loaders mark themselves done with a flag or a filled optional, so an empty
// table is not read again for the next row.
struct ColumnasCalculadas::Datos {
    Datos(db::Connection& conexion, const PeriodoCalculo& p) : c(conexion), periodo(p) {}
    db::Connection& c;
    PeriodoCalculo periodo;

    // Measuring: the time the whole-flock reads of the cell in hand took.
    int profundidad = 0;
    std::int64_t cargaEnCurso = 0;
    // Times a load for as long as the object lives. Nested loads count once: pesos() opens a Carga
    // and calls pesadasRebano(), which opens another, and only the outer one adds its time.
    // Without this the inner read would be counted twice.
    struct Carga {
        // The depth goes up even when nothing is being measured, because it is the left operand of
        // &&, and so it matches the destructor's decrement. The reference d is declared before
        // exterior, whose initialiser uses it.
        explicit Carga(Datos& datos) : d(datos), exterior(d.profundidad++ == 0 && MidiendoCalculo())
        {
            if (exterior)
                t0 = medidas::Reloj::now();
        }
        ~Carga()
        {
            --d.profundidad;
            if (exterior)
                d.cargaEnCurso += medidas::ns(t0);
        }
        Datos& d;
        bool exterior;
        medidas::Reloj::time_point t0;
    };

    // Loaded on first use.
    bool animalesLeidos = false;
    // A missing key means the animal is not in the farm, whereas a stored nullopt means it is
    // there with its sex unknown. Callers that must tell the two apart look the key up instead of
    // calling value().
    QHash<qint32, std::optional<bool>> hembras;  // Sexo: true female, nullopt unknown
    QHash<qint32, QString> nombres;
    QHash<qint32, std::optional<qint64>> padres;
    QHash<qint32, QDate> nacimientos;
    QHash<qint32, qint64> madres;
    // A QHash has no order of its own, so the rowid order is kept here for porNombre, which needs
    // to know who came first.
    std::vector<qint32> ordenNombres;  // the named animals in entry order
    std::optional<QHash<QString, qint32>> porNombres;
    // The first animal bearing each name, letter case aside.
    const QHash<QString, qint32>& porNombre()
    {
        if (!porNombres) {
            Carga carga(*this);
            leerAnimales();
            porNombres.emplace();
            // Ids come in entry order and a name already taken is left alone, so of two animals
            // called "Luna" and "LUNA" the earlier entry keeps the name.
            for (const qint32 id : ordenNombres)
                if (const QString clave = nombres.value(id).toLower(); !porNombres->contains(clave))
                    porNombres->insert(clave, id);
        }
        return *porNombres;
    }

    bool partosLeidos = false;
    QHash<qint32, std::vector<Parto>> partos;  // by date, then entry order
    QHash<qint32, int> tiposParto;             // offspring count of the calving an animal was born in

    // Pregnancy checks: the gestation days found by each day's first check.
    std::optional<QHash<qint32, QHash<QDate, std::optional<qint64>>>> palpaciones;

    bool celosLeidos = false;
    QHash<qint32, std::vector<Celo>> celos;  // by date, then entry order

    std::optional<QHash<qint32, QString>> categorias, razas;
    std::optional<QHash<qint32, QDate>> concepciones, aptas;
    std::optional<QHash<qint64, QString>> empleados;
    std::optional<QHash<qint32, std::vector<Membresia>>> grupos;
    QHash<qint32, qint64> tiposGuardados;  // Animales.IDTipoParto where stored

    struct Pesos {
        QDate primera, ultima;
        std::optional<double> pesoPrimera, pesoUltima;
    };
    // Every dated weighing by animal, in date and entry order, read once for
    // the gains, the first and last weights and the adjusted weights.
    struct FilaPeso {
        QDate fecha;  // invalid for a date that cannot be read
        std::optional<double> peso;
        qint64 entrada = 0;  // rowid: the order of a day's weighings
    };
    std::optional<QHash<qint32, std::vector<FilaPeso>>> seriesPeso;
    // Counts the weighings of the whole table, not of one animal; the daily gain column looks at
    // it before computing anything.
    qint64 filasPeso = 0;
    // Reads the weighings once for the whole flock and cuts the ordered rows into one vector per
    // animal. The two closing steps, at a change of animal and after the loop, put the rows of a
    // shared day in order.
    const QHash<qint32, std::vector<FilaPeso>>& pesadasRebano()
    {
        if (seriesPeso)
            return *seriesPeso;
        Carga carga(*this);
        seriesPeso.emplace();
        // In the covering index's order; a day's weighings go back to their
        // entry order below, which costs less than a sort in the statement.
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, Peso, rowid FROM Pesajes WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha"_s);
        sqlite3_stmt* raw = st.raw();
        qint32 actual = 0;
        std::vector<FilaPeso>* serie = nullptr;
        bool empates = false;
        // The statement already orders by date, so sorting is needed only where two neighbouring
        // rows share a day. Rows of 3 March with rowids 12 and 9 come out as 9, 12, which makes
        // the last entered weighing the last of its day.
        auto cerrar = [&] {
            if (serie && empates)
                std::stable_sort(serie->begin(), serie->end(), [](const FilaPeso& a, const FilaPeso& b) {
                    return a.fecha != b.fecha ? a.fecha < b.fecha : a.entrada < b.entrada;
                });
        };
        while (st.next()) {
            const qint32 id = sqlite3_column_int(raw, 0);
            // The test on serie covers the first row, whose id could equal the starting value of
            // actual.
            if (!serie || id != actual) {
                cerrar();
                actual = id;
                // Inserting into the hash may move its contents and spoil older pointers. The
                // finished series is therefore closed before this line and the pointer is taken
                // afresh.
                serie = &(*seriesPeso)[id];
                empates = false;
            }
            const QDate f = fechaIso(raw, 1);
            empates = empates || (!serie->empty() && serie->back().fecha == f);
            serie->push_back({f,
                              sqlite3_column_type(raw, 2) == SQLITE_NULL ? std::nullopt
                                                                         : std::optional(sqlite3_column_double(raw, 2)),
                              sqlite3_column_int64(raw, 3)});
            ++filasPeso;
        }
        // The last animal has no following row to close its series.
        cerrar();
        return *seriesPeso;
    }
    std::optional<QHash<qint32, Pesos>> pesajes;
    std::optional<QHash<qint32, QString>> ganancias;
    std::optional<LecheRebano> rebano;  // every female's lactations, read once
    // A cache of one animal, enough because a row's milk columns are asked for together. It is
    // keyed by the animal alone, since the cut-off is the run's fixed projection date.
    Leche lecheProyeccion;  // of the animal last asked
    std::optional<qint32> lecheProyeccionDe;
    // Keyed by the getter's own address. An empty answer is stored as well, so a missing setting
    // is asked for only once.
    std::map<Ajuste, std::optional<double>> parametros;

    struct Promedio {
        QString valor, lista;
    };

    bool gestacionLeida = false;
    std::optional<int> gestacion;  // DiasGestacion as the cells read it

    // Set by the ValorRelativoVaca cell from the row's age and kept until the next such cell.
    int grupoEdad = 0;               // the age group of the row (above 25: none)
    std::optional<double> medianaPeso;  // the run's median adjusted weight
    // Filled by leerPesosAjustados in the same pass as medianaPeso, so it may be dereferenced once
    // that function has run.
    std::optional<QHash<qint32, std::pair<double, int>>> pesosCrias;  // per dam: sum and count

    // The supplementation parameters: the first row of ParamSup, by column.
    bool paramSupLeido = false;
    // Stays empty when ParamSup has no rows; paramSupLeido is what records that the table was
    // looked at.
    std::optional<QHash<QString, QVariant>> paramSup;

    // The same, by band (1 to 5): limits as numbers, allowances as shown.
    struct Suplemento {
        // Six places let band k be used directly as the index 1 to 5; place 0 is left at its
        // default.
        std::array<double, 6> diasPostParto{}, ltsXKg{}, ltsAlim{}, ltsSal{};
        std::array<QString, 6> alim, gramosSal;
    };
    // The outer optional says the table has been worked out, the inner one whether there was a
    // parameter row to work from. Without the two levels an empty ParamSup would look like work
    // still to do.
    std::optional<std::optional<Suplemento>> tablaSup;

    // Pregnancy checks in date order, for the preventive-plan dates.
    struct Palpacion {
        // A NULL day count is read as 0 here, while palpaciones keeps it as nullopt. Code that
        // treats 0 as "not pregnant" works from this type.
        QDate fecha;
        qint64 dias = 0;
        bool partoEsperado = false;  // an expected calving date recorded
    };
    std::optional<QHash<qint32, std::vector<Palpacion>>> chequeos;
    const std::vector<Palpacion>& chequeosDe(qint32 id)
    {
        leerPalpaciones();
        static const std::vector<Palpacion> ninguno;
        const auto it = chequeos->constFind(id);
        return it == chequeos->cend() ? ninguno : *it;
    }
    std::optional<int> gestacionInicio;  // DiasGestacion as the run read it at its start (0 when missing)

    // The pregnancy checks, in one read: in entry order, and the gestation
    // days each day's first check found.
    void leerPalpaciones()
    {
        // chequeos and palpaciones are filled in the same pass, so testing one is enough for both.
        if (chequeos)
            return;
        Carga carga(*this);
        chequeos.emplace();
        palpaciones.emplace();
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado FROM Palpaciones ORDER BY rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const qint32 id = sqlite3_column_int(raw, 0);
            auto& dias = (*palpaciones)[id];
            const QDate f = fechaIso(raw, 1);
            if (!f.isValid())
                continue;
            (*chequeos)[id].push_back({f, sqlite3_column_int64(raw, 2), sqlite3_column_type(raw, 3) != SQLITE_NULL});
            // The test is on the day and not on its value, so a first check with no day count
            // still holds the day against a later one that has it.
            if (!dias.contains(f))
                dias.insert(f, entero(raw, 2));  // the day's first check
        }
    }

    // The preventive plan's lines by treatment (letter case aside) and day
    // count: the first line's count.
    std::optional<QHash<QPair<QString, double>, std::optional<double>>> lineasPlan;

    void leerAnimales()
    {
        if (animalesLeidos)
            return;
        animalesLeidos = true;
        Carga carga(*this);
        db::Statement st =
            c.prepare(u"SELECT IDAnimal, Sexo, Nombre, IDPadre, Nacimiento, IDMadre, IDTipoParto FROM Animales ORDER BY rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const qint32 id = sqlite3_column_int(raw, 0);
            // Any stored value other than 0 counts as female; NULL stays unknown.
            hembras.insert(id, sqlite3_column_type(raw, 1) == SQLITE_NULL
                                   ? std::nullopt
                                   : std::optional(sqlite3_column_int(raw, 1) != 0));
            if (sqlite3_column_type(raw, 2) != SQLITE_NULL) {
                nombres.insert(id, texto(raw, 2));
                ordenNombres.push_back(id);
            }
            padres.insert(id, entero(raw, 3));
            if (const QDate n = fechaIso(raw, 4); n.isValid())
                nacimientos.insert(id, n);
            // NULL and 0 both read as 0 and are left out, so madres.value() gives 0 for an animal
            // with no recorded dam.
            if (const qint64 m = sqlite3_column_int64(raw, 5); m != 0)
                madres.insert(id, m);
            if (sqlite3_column_type(raw, 6) != SQLITE_NULL)
                tiposGuardados.insert(id, sqlite3_column_int64(raw, 6));
        }
    }

    void leerPartos()
    {
        if (partosLeidos)
            return;
        partosLeidos = true;
        Carga carga(*this);
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, IDParto, IDCria, IDCria2, IDCria3, IDCria4, IDCria5 FROM Partos ORDER BY rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const qint32 madre = sqlite3_column_int(raw, 0);
            const QDate f = fechaIso(raw, 1);
            // A calving without a readable date is kept out of partos, yet the offspring it names
            // are still counted below.
            if (f.isValid())
                partos[madre].push_back({f, entero(raw, 2), entero(raw, 3)});
            // Each offspring's birth: the first calving naming it; the
            // places filled, in order, up to the first empty one.
            int n = 0;
            // Counts up to the first gap, but the loop after it visits all five places. With 7, 0,
            // 9, 0, 0 the count is 1, and both 7 and 9 are given type 1.
            while (n < 5 && sqlite3_column_int64(raw, 3 + n) != 0)
                ++n;
            for (int i = 0; i < 5; ++i) {
                const qint64 cria = sqlite3_column_int64(raw, 3 + i);
                if (cria != 0 && !tiposParto.contains(qint32(cria)))
                    tiposParto.insert(qint32(cria), n);
            }
        }
        // A stable sort keeps calvings of one day in entry order, on which the search for a day's
        // first calving relies.
        for (auto& v : partos)
            std::stable_sort(v.begin(), v.end(), [](const Parto& a, const Parto& b) { return a.fecha < b.fecha; });
    }

    void leerCelos()
    {
        if (celosLeidos)
            return;
        celosLeidos = true;
        Carga carga(*this);
        db::Statement st = c.prepare(
            u"SELECT IDAnimal, Fecha, IDToro, IDEmpleado, EsServicio FROM CaloresServicios ORDER BY rowid"_s);
        sqlite3_stmt* raw = st.raw();
        while (st.next()) {
            const QDate f = fechaIso(raw, 1);
            if (f.isValid())
                celos[sqlite3_column_int(raw, 0)].push_back(
                    {f, entero(raw, 2), entero(raw, 3), sqlite3_column_int(raw, 4) != 0});
        }
        // Stable for the same reason: celoDelDia takes the first row entered for a day.
        for (auto& v : celos)
            std::stable_sort(v.begin(), v.end(), [](const Celo& a, const Celo& b) { return a.fecha < b.fecha; });
    }

    // The query must give the animal first and the date second. Should an animal come more than
    // once, the last readable date stays, and one without a readable date is absent from the
    // result.
    QHash<qint32, QDate> fechasDeVista(const QString& sql)
    {
        Carga carga(*this);
        QHash<qint32, QDate> r;
        db::Statement st = c.prepare(sql);
        while (st.next()) {
            const QDate d = fechaIso(st.raw(), 1);
            if (d.isValid())
                r.insert(sqlite3_column_int(st.raw(), 0), d);
        }
        return r;
    }
    const QHash<qint32, QDate>& concepcion()
    {
        if (!concepciones)
            concepciones = fechasDeVista(u"SELECT IDAnimal, FechaConcepcion FROM sb_FechaConcepcion"_s);
        return *concepciones;
    }
    const QHash<qint32, QDate>& apta()
    {
        if (!aptas)
            aptas = fechasDeVista(u"SELECT IDAnimal, FechaApta FROM sb_FechaApta"_s);
        return *aptas;
    }

    // Rounds a fractional setting down. A missing setting gives nullopt, which the cells pass on
    // or turn into "-", while gestacionInicio turns it into 0.
    std::optional<int> diasGestacion()
    {
        if (!gestacionLeida) {
            gestacionLeida = true;
            if (const auto n = parametro(&CParametrosVarios::DiasGestacion))
                gestacion = int(std::floor(*n));
        }
        return gestacion;
    }

    const QHash<qint32, QString>& raza()
    {
        if (!razas) {
            Carga carga(*this);
            razas = RazasAnimales(c);
        }
        return *razas;
    }
    QString razaDe(std::optional<qint64> id) { return id ? raza().value(qint32(*id), kGuion) : kGuion; }

    // A missing id, an id not in the farm and an animal without a name all give "-".
    QString nombreDe(std::optional<qint64> id)
    {
        leerAnimales();
        if (!id)
            return kGuion;
        const QString n = nombres.value(qint32(*id));
        return n.isEmpty() ? kGuion : n;
    }

    // Latest calving strictly before (or on, `incluido`) the date.
    const Parto* partoAntes(qint32 id, const QDate& d, bool incluido)
    {
        leerPartos();
        const auto it = partos.constFind(id);
        if (it == partos.cend())
            return nullptr;
        // The calvings are in date order, so the last one that passes the test is the latest, and
        // of several on one day the last entered. The pointer leads into partos, which is not
        // changed after loading.
        const Parto* r = nullptr;
        for (const Parto& p : *it)
            if (p.fecha < d || (incluido && p.fecha == d))
                r = &p;
        return r;
    }
    // sb_UltimoParto: the latest numbered calving, of two on a day the higher number.
    const Parto* ultimoParto(qint32 id)
    {
        leerPartos();
        const auto it = partos.constFind(id);
        if (it == partos.cend())
            return nullptr;
        // The projection date plays no part here, unlike in partoAntes. The two can therefore name
        // different calvings for one female, and callers that mix them have to allow for one being
        // found without the other.
        const Parto* r = nullptr;
        for (const Parto& p : *it)
            if (p.numero && *p.numero > 0 && (!r || p.fecha > r->fecha || (p.fecha == r->fecha && *p.numero > *r->numero)))
                r = &p;
        return r;
    }

    // A numeric farm setting, read once per run.
    std::optional<double> parametro(Ajuste ajuste)
    {
        // Tests whether the getter has an entry, not whether it has a value, so a stored nullopt
        // is returned without another read.
        const auto it = parametros.find(ajuste);
        if (it != parametros.end())
            return it->second;
        Carga carga(*this);
        const std::optional<double> v = ajuste(c);
        parametros.emplace(ajuste, v);
        return v;
    }

    // Notes, category and breed.
    std::optional<QString> celdaOtras(int numero, FilaCalculo& fila, qint32 id);

    // Services and sires.
    // The first heat or service row of the animal on the day.
    const Celo* celoDelDia(qint32 id, const QDate& d);
    std::optional<QString> celdaServicios(int numero, FilaCalculo& fila, qint32 id);

    // Open days and expected calving.
    // The reproductive state at the projection date (EstadosReproductivos'
    // rule, from the run's maps): "&nbsp;" for a male; after a calving
    // before the date, "P" with a conception since, "S" served since the
    // calving, else "V"; never calved, "P" with a check recording an
    // expected calving, "S" served, else "V".
    QString estadoReproductivo(qint32 id);
    std::optional<QString> celdaReproduccion(int numero, FilaCalculo& fila, qint32 id);

    // Calvings and offspring.
    // Mean interval of the calvings before R ending at R: "-" with fewer than two.
    QString interparto(qint32 id, const QDate& r);
    std::optional<QString> celdaPartos(int numero, FilaCalculo& fila, qint32 id);

    // Milk.
    const LecheRebano& lactancias();
    Leche figuras(qint32 id, const QDate& corte);
    // The litres of a female's latest recording from her latest calving on
    // or before the projection date up to that date; "&nbsp;" for a male;
    // nullopt for an animal the farm does not hold.
    std::optional<QString> litrosUltimoControl(qint32 id);
    // The figures at a female's latest drying-off from the period's start to
    // the projection date, both included; nullopt without one.
    std::optional<Leche> alSecado(qint32 id);
    // The mean total of the lactations whose calving lies in the period,
    // each counted to its own end (an open one to the projection date), and
    // the list of those calvings.
    std::optional<Promedio> promedioLactancia(qint32 id);
    std::optional<QString> celdaLeche(int numero, FilaCalculo& fila, qint32 id);

    // Weight gains.
    // Each animal's first weighing (the first row of its first day) and its
    // last, in one ordered read.
    const QHash<qint32, Pesos>& pesos();
    std::optional<QString> celdaPesos(int numero, FilaCalculo& fila, qint32 id);

    // Groups.
    std::optional<QString> celdaGrupos(int numero, FilaCalculo& fila, qint32 id);

    // Valuation and margins.
    // The adjusted weights as vw_PesosAjustados gives them, worked out in
    // memory from one ordered read of the weighings: their median and each
    // dam's offspring's (sb_PesosAjustadosVacaMadre's rows).
    void leerPesosAjustados();
    std::optional<QString> celdaValoracion(int numero, FilaCalculo& fila, qint32 id);

    // Supplement feeding.
    const std::optional<QHash<QString, QVariant>>& suplementacion();
    const std::optional<Suplemento>& tablaSuplemento();
    std::optional<QString> celdaSuplemento(int numero, FilaCalculo& fila, qint32 id);

    // Preventive-plan dates by calving.
    std::optional<double> diasDelPlan(const QString& tratamiento, double dias);
    std::optional<QString> celdaPreventiva(int numero, FilaCalculo& fila, qint32 id);

    std::optional<QString> calcular(int numero, FilaCalculo& fila);
};

namespace {

// The dispatch table: names in order, the first match wins.
struct Entrada {
    int numero;
    const char16_t* nombre;
};
// Several names may lead to one number, as "Categoria" and "Categoría" do. The comparison ignores
// letter case but not accents, so each spelling in use needs its own entry.
const Entrada kColumnas[] = {
    {kAnotaciones, u"Columna_para_anotaciones"}, {kCategoria, u"Categoria"}, {kCategoria, u"Categoría"},
    {kRaza, u"Raza"}, {kNumeroServicios, u"Numumero de Servicios"}, {kVSP, u"VSP"},
    {kLactanciaPromedio, u"Lactancia Promedio Acumulado"}, {kLactanciaPromedio, u"Promedio Acumulado Leche"},
    {kLactanciaPromedio, u"Lactancia Prom Acumulado"}, {kLactanciaTotal, u"Lactancia Total Lts"},
    {kLeche305, u"Leche en 305 Días"}, {kDiasLactancia, u"DiasLactancia"}, {kDiasLactancia, u"Lactancia Días"},
    {kAcumuladoLecheT, u"AcumuladoLecheT"}, {kPromAcumT, u"PromAcumT"}, {kAcumulado305T, u"Acumulado305T"},
    {kGananciaDiaria, u"Ganancia Diaria Peso"}, {kLecheUltimoControl, u"Leche Ult Prod Posparto"},
    {kValorRelativo, u"ValorRelativo"}, {kPartoVacaAnio, u"PartoVacaAño"}, {kPromedioLactancia, u"PromedioLactancia"},
    {kMargenLeche, u"MargenLeche"}, {kMargenCarne, u"MargenCarne"}, {kMargenVaca, u"MargenVaca"},
    {kValorRelativoVaca, u"ValorRelativoVaca"}, {kAcumuladoLeche, u"AcumuladoLeche"}, {kAcumulado305, u"Acumulado305"},
    {kPromAcum, u"PromAcum"}, {kNumServ, u"NumServ"}, {kPartoEsperadoServicios, u"PartoEsperadoServicios"},
    {kFechaSecar, u"FechaSecar"}, {kFecha, u"Fecha"}, {kRazaToro, u"RazaToro"}, {kToroUltServicio, u"ToroUltServicio"},
    {kServicioPospartoMacho, u"Servicio Posparto Macho"}, {kDiasAbiertos, u"DiasAbiertos"},
    {kDiasAbiertos, u"Días Abiertos"}, {kDiasAbiertosServicio, u"DiasAbiertosServicio"},
    {kPartoEsperadoPalpacion, u"PartoEsperadoPalpacion"}, {kPartoEsperado, u"PartoEsperado"},
    {kEmpleadoServicio, u"EmpleadoServicio"}, {kInterpartoPromedio, u"Interparto promedio"},
    {kPromInterp, u"PromInterp"}, {kCriaParto, u"CriaParto"}, {kKgAlimento, u"KgAlimento"}, {kAlimento, u"Alimento"},
    {kKgSal, u"KgSal"}, {kGanPesoAcum, u"GanPesoAcum"}, {kLecheLactancia, u"Leche Lactancia"},
    {kGruposFechas, u"Grupos fechas"}, {kGruposNombres, u"Grupos nombres"},
    {kPartoEsperadoFecha, u"Parto esperado Fecha"}, {kPartoActualPadre, u"Parto actual Id padre"},
    {kServicioMachoRaza, u"Servicio macho raza"}, {kGananciaAcumulada, u"Ganacia acumulada"}, {kValor, u"Valor"},
    {kTipoParto, u"TipoParto"},
};

// The families of columns: each one's name (for the measures), its columns
// and its cell function, which reads through the family's loaders.
struct Familia {
    // Appears as the family's name in the measures, which are created in the order of kFamilias.
    const char* nombre;
    std::vector<int> columnas;
    std::optional<QString> (ColumnasCalculadas::Datos::*celda)(int, FilaCalculo&, qint32);
};
using D = ColumnasCalculadas::Datos;
// "Otras" must stay first, because familiaDe answers 0 for a number no family claims and
// celdaOtras then gives "-". A new column needs its number listed here as well as a case in the
// family's function; without the entry it ends up in that fallback.
const Familia kFamilias[] = {
    {"Otras", {kAnotaciones, kCategoria, kRaza}, &D::celdaOtras},
    {"Servicios",
     {kNumeroServicios, kNumServ, kRazaToro, kToroUltServicio, kServicioPospartoMacho, kEmpleadoServicio,
      kServicioMachoRaza},
     &D::celdaServicios},
    {"Reproduccion",
     {kVSP, kPartoEsperadoServicios, kFecha, kDiasAbiertos, kDiasAbiertosServicio, kPartoEsperado,
      kPartoEsperadoFecha},
     &D::celdaReproduccion},
    {"Partos", {kInterpartoPromedio, kPromInterp, kCriaParto, kPartoActualPadre, kTipoParto}, &D::celdaPartos},
    {"Leche",
     {kLactanciaPromedio, kLactanciaTotal, kLeche305, kDiasLactancia, kAcumuladoLecheT, kPromAcumT, kAcumulado305T,
      kLecheUltimoControl, kPromedioLactancia, kAcumuladoLeche, kAcumulado305, kPromAcum, kFechaSecar,
      kLecheLactancia},
     &D::celdaLeche},
    {"Pesos", {kGananciaDiaria, kGanPesoAcum, kGananciaAcumulada}, &D::celdaPesos},
    {"Grupos", {kGruposFechas, kGruposNombres}, &D::celdaGrupos},
    {"Valoracion",
     {kValorRelativo, kPartoVacaAnio, kMargenLeche, kMargenCarne, kMargenVaca, kValorRelativoVaca, kValor},
     &D::celdaValoracion},
    {"Suplemento", {kKgAlimento, kAlimento, kKgSal}, &D::celdaSuplemento},
    {"Preventiva", {kPartoEsperadoPalpacion}, &D::celdaPreventiva},
};

// The family of each column number; 0 (the others) for a number no family lists.
int familiaDe(int numero)
{
    // Built once, on the first call, by turning the families' lists inside out. The array starts
    // at zero, so numbers not listed point to the first family.
    static const auto indice = [] {
        std::array<unsigned char, kTipoParto + 1> r{};
        for (size_t f = 0; f < std::size(kFamilias); ++f)
            for (const int c : kFamilias[f].columnas)
                r[size_t(c)] = static_cast<unsigned char>(f);
        return r;
    }();
    return numero > 0 && numero < int(indice.size()) ? indice[size_t(numero)] : 0;
}

}  // namespace

namespace calculo {

// Ages 0 to 25 have one place each. The table belongs to the process and not to a run, so two runs
// alive together would add into the same places.
std::array<MargenEdad, 26>& margenes()
{
    static std::array<MargenEdad, 26> m;
    return m;
}

}  // namespace calculo

// Returns the live table, so its content changes as more ValorRelativoVaca cells are worked out
// and is emptied by the next run. A caller that needs the figures longer has to copy them.
const std::array<MargenEdad, 26>& MargenPorEdad() { return margenes(); }
void VaciarMargenPorEdad() { margenes() = {}; }

// Returns 0 when nobody bears the name; of several who do, the first entered is taken.
qint32 IdentificacionAnimal(db::Connection& c, const QString& nombre)
{
    const QVariant id = c.scalar(u"SELECT IDAnimal FROM Animales WHERE Nombre = ? ORDER BY rowid LIMIT 1"_s, {nombre});
    return id.isNull() ? 0 : id.toInt();
}

// Returns 0 for a name that is not a computed column.
int NumeroColumnaCalculada(const QString& nombre)
{
    for (const Entrada& e : kColumnas)
        if (nombre.compare(QStringView(e.nombre), Qt::CaseInsensitive) == 0)
            return e.numero;
    return 0;
}

QDate FechaDeCelda(const QString& textoCelda)
{
    // Read by hand: a listing has many.
    const QStringView t = QStringView(textoCelda).trimmed();
    // Holds the value and the number of digits of the three parts. The digit counts decide later
    // which form the date has, since "24" and "2024" cannot be told apart safely by value alone.
    int partes[3] = {0, 0, 0}, cifras[3] = {0, 0, 0};
    int k = 0;
    QChar separador;
    for (const QChar ch : t) {
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give
        // nonsense, hence the limit to ASCII.
        if (ch.isDigit() && ch.unicode() < 128) {
            partes[k] = partes[k] * 10 + (ch.unicode() - '0');
            ++cifras[k];
            continue;
        }
        // In the third part only an ISO date may be followed by something: "2024-03-05 08:30"
        // stops at the blank, while "5/03/2024 08:30" is refused. Leaving here also keeps k within
        // the arrays.
        if (k == 2) {
            if (separador == u'-' && cifras[2] == 2)
                break;  // a time of day after an ISO date
            return {};
        }
        // Refuses an empty part and mixed separators, so "/03/2024" and "5/03-2024" give an
        // invalid date.
        if ((ch != u'/' && ch != u'-') || cifras[k] == 0 || (k == 1 && ch != separador))
            return {};
        separador = ch;
        ++k;
    }
    if (k != 2 || cifras[2] == 0)
        return {};
    // Four digits in front mean the year comes first, with either separator.
    if (cifras[0] == 4)
        return QDate(partes[0], partes[1], partes[2]);  // yyyy/mm/dd, yyyy-mm-dd
    // The day-first forms are taken with "/" alone, so "05-03-2024" is refused.
    if (separador != u'/')
        return {};
    if (cifras[2] == 4)
        return QDate(partes[2], partes[1], partes[0]);  // d/mm/yyyy
    // Two-digit years turn at 30: "5/03/29" is 2029 and "5/03/30" is 1930. An impossible day or
    // month comes out as an invalid QDate.
    if (cifras[2] == 2)
        return QDate(partes[2] < 30 ? 2000 + partes[2] : 1900 + partes[2], partes[1], partes[0]);  // d/mm/yy
    return {};
}

ColumnasCalculadas::ColumnasCalculadas(db::Connection& c, const PeriodoCalculo& periodo)
    : d(std::make_unique<Datos>(c, periodo))
{
    // Starting a run throws away the margins of the one before, so they must be read before
    // another ColumnasCalculadas is made.
    margenes() = {};
    // The gestation length the preventive-plan dates use: the run's start.
    d->gestacionInicio = int(d->parametro(&CParametrosVarios::DiasGestacion).value_or(0));
}

ColumnasCalculadas::~ColumnasCalculadas() = default;

std::optional<QString> ColumnasCalculadas::calcular(int numero, FilaCalculo& fila)
{
    // With measuring off the cell is worked out directly and no clock is read.
    if (!MidiendoCalculo())
        return d->calcular(numero, fila);
    MedidasCalculo& m = MedidasUltimoCalculo();
    // Created once, in the order of kFamilias, because the index from familiaDe is used on this
    // list below.
    if (m.familias.empty())
        for (const Familia& f : kFamilias)
            m.familias.push_back({f.nombre});
    const auto t0 = medidas::Reloj::now();
    // Cleared for each cell, so what the loads add up belongs to this cell alone.
    d->cargaEnCurso = 0;
    std::optional<QString> r = d->calcular(numero, fila);
    const std::int64_t total = medidas::ns(t0);
    MedidasCalculo::Familia& f = m.familias[size_t(familiaDe(numero))];
    // The time of a cell is split in two. One that takes 10 ms, 7 of them in a first load, adds 7
    // to the loading time and 3 to the cells' time.
    f.cargaNs += d->cargaEnCurso;
    f.celdasNs += total - d->cargaEnCurso;
    ++f.celdas;
    return r;
}

std::optional<QString> ColumnasCalculadas::Datos::calcular(int numero, FilaCalculo& fila)
{
    // The notes column comes before the look-up of the animal, so it is filled even in a row that
    // has none.
    if (numero == kAnotaciones)
        return u"."_s + QString(28, u' ') + u"."_s;
    const std::optional<qint32> animal = fila.animal();
    if (!animal)
        return std::nullopt;  // no animal: nothing to compute from
    // Calls the family's function through its member pointer. A number no family lists reaches
    // celdaOtras and gives "-".
    return (this->*kFamilias[size_t(familiaDe(numero))].celda)(numero, fila, *animal);
}

std::optional<QString> ColumnasCalculadas::Datos::celdaOtras(int numero, FilaCalculo&, qint32 id)
{
    switch (numero) {
    case kCategoria:
        // The categories of the whole flock are worked out for the first animal asked and kept for
        // the rest.
        if (!categorias) {
            Carga carga(*this);
            categorias = Categorias(c, periodo.proyeccion, periodo.final);
        }
        // This mark carries two leading blanks, so comparing the cell with kGuion will not match
        // it.
        return categorias->value(id, u"  -"_s);
    case kRaza:
        return raza().value(id, kGuion);
    default:
        return kGuion;
    }
}

// Services and sires.

const Celo* ColumnasCalculadas::Datos::celoDelDia(qint32 id, const QDate& d)
{
    leerCelos();
    const auto it = celos.constFind(id);
    if (it == celos.cend())
        return nullptr;
    // The first match is the row entered first that day, whether heat or service.
    for (const Celo& x : *it)
        if (x.fecha == d)
            return &x;
    return nullptr;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaServicios(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    // Takes a date from a cell of the same row. A cell that is missing or cannot be read as a date
    // gives an invalid QDate, so the column it comes from has to be filled before this one.
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kNumeroServicios: case kNumServ:
        return QString::number(ContadorOcurrencias(id));
    case kRazaToro: {
        leerAnimales();
        const QString toro = fila.celda(u"Toro"_s).value_or(QString());
        // The index by name has lower-case keys, so the cell's text is lowered too. An unknown
        // sire and one without a breed both end as "-".
        const auto it = porNombre().constFind(toro.toLower());
        return it == porNombre().cend() ? kGuion : razaDe(*it);
    }
    case kToroUltServicio: case kEmpleadoServicio: {
        const QDate f = fechaCelda(u"fUltServicio"_s);
        const Celo* x = f.isValid() ? celoDelDia(id, f) : nullptr;
        if (!x)
            return kGuion;
        if (numero == kToroUltServicio)
            return nombreDe(x->toro);
        // No employee, or an id of 0 or less, gives "-", whereas an id missing from the employee
        // list gives no text at all.
        if (!x->empleado || *x->empleado <= 0)
            return kGuion;
        if (!empleados) {
            Carga carga(*this);
            // Employees without a name are not loaded, so they are treated like removed ones.
            empleados.emplace();
            db::Statement st = c.prepare(u"SELECT IDEmpleado, Nombre FROM ListaEmpleados WHERE Nombre IS NOT NULL"_s);
            while (st.next())
                empleados->insert(sqlite3_column_int64(st.raw(), 0), texto(st.raw(), 1));
        }
        const auto it = empleados->constFind(*x->empleado);
        if (it == empleados->cend())
            return std::nullopt;  // a removed employee: no name to show
        return *it;
    }
    case kServicioPospartoMacho: {
        // The sire of the latest service between the latest calving before
        // the projection date and that date, both included.
        const Parto* parto = partoAntes(id, p, false);
        if (!parto)
            return kGuion;
        leerCelos();
        QDate servicio;
        // The services are in date order, so the last one inside the range is the latest.
        for (const Celo& x : de(celos, id))
            if (x.servicio && x.fecha >= parto->fecha && x.fecha <= p)
                servicio = x.fecha;
        // The sire comes from the first row of that day, which may be a heat entered before the
        // service that supplied the date.
        const Celo* x = servicio.isValid() ? celoDelDia(id, servicio) : nullptr;
        return x ? nombreDe(x->toro) : kGuion;
    }
    case kServicioMachoRaza: {
        leerCelos();
        QDate ultimo;
        // Neither a calving nor the projection date limits this search: the latest service of any
        // date counts, unlike in the column above.
        for (const Celo& x : de(celos, id))
            if (x.servicio)
                ultimo = x.fecha;
        const Celo* x = ultimo.isValid() ? celoDelDia(id, ultimo) : nullptr;
        return x && x->toro ? razaDe(x->toro) : kGuion;
    }
    default:
        return kGuion;
    }
}

// Open days and expected calving.

QString ColumnasCalculadas::Datos::estadoReproductivo(qint32 id)
{
    leerAnimales();
    const auto sexo = hembras.constFind(id);
    if (sexo == hembras.cend())
        return u"&nbsp;"_s;  // not in the farm: no state
    // Only a known male stops here; an animal of unknown sex goes on as a female would.
    if (*sexo && !**sexo)
        return u"&nbsp;"_s;
    const QDate& p = periodo.proyeccion;
    leerCelos();
    // An invalid start date means no lower limit, which is how a female that has not calved is
    // asked about.
    auto servida = [&](const QDate& desde) {
        for (const Celo& x : de(celos, id))
            if (x.servicio && x.fecha <= p && (!desde.isValid() || x.fecha >= desde))
                return true;
        return false;
    };
    if (const Parto* parto = partoAntes(id, p, false)) {
        // The presence of a conception date is enough; the date itself is not compared with the
        // calving here.
        if (concepcion().contains(id))
            return u"P"_s;
        return servida(parto->fecha) ? u"S"_s : u"V"_s;
    }
    for (const Palpacion& x : chequeosDe(id))
        if (x.fecha <= p && x.partoEsperado)
            return u"P"_s;
    return servida({}) ? u"S"_s : u"V"_s;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaReproduccion(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    // Expected calving from a confirmed service or the conception date.
    case kPartoEsperadoServicios: {
        // The check has to confirm the service: the day of the check less the days found must be
        // exactly the service date. A check on 1/06/2024 that found 60 days points to 2/04/2024;
        // if fServicio holds that day and DiasGestacion is 280, the cell shows 7/01/2025. A
        // difference of one day gives "-".
        const QDate palpacion = fechaCelda(u"fUltPalpacion"_s);
        if (!palpacion.isValid())
            return kGuion;
        leerPalpaciones();
        const std::optional<qint64> dias = palpaciones->value(id).value(palpacion);
        const QDate servicio = fechaCelda(u"fServicio"_s);
        if (!dias || *dias <= 0 || !servicio.isValid() || palpacion.addDays(-*dias) != servicio)
            return kGuion;
        leerPartos();
        // Starts below any real number so that "no earlier numbered calving" can be seen. After
        // calvings 1 and 2 the extra cell gets 3; without any it gets 0. It is written before the
        // gestation setting is looked at, so it stands even when this column has no text.
        qint64 maximo = -1;
        for (const Parto& x : de(partos, id))
            if (x.fecha < servicio && x.numero)
                maximo = std::max(maximo, *x.numero);
        fila.escribir(u"NumPartoEsperadoServicios"_s, QString::number(maximo < 0 ? 0 : maximo + 1));
        const auto g = diasGestacion();
        if (!g)
            return std::nullopt;
        return dma(servicio.addDays(*g));
    }
    case kFecha: case kPartoEsperadoFecha: {
        const auto it = concepcion().constFind(id);
        // The two columns share the search but not the way they miss: Fecha gives no text and
        // "Parto esperado Fecha" gives "-".
        if (it == concepcion().cend())
            return numero == kFecha ? std::nullopt : std::optional(kGuion);
        const auto g = diasGestacion();
        if (!g)
            return numero == kFecha ? std::nullopt : std::optional(kGuion);
        // Fecha lies 60 days before the expected calving and is written year first; the other is
        // the expected calving itself, written day first.
        return numero == kFecha ? amd(it->addDays(*g - 60)) : dma(it->addDays(*g));
    }
    case kDiasAbiertos: {
        leerAnimales();
        const auto sexo = hembras.value(id);
        // An animal not in the farm and one of unknown sex get no text, while a known male gets
        // "-".
        if (!hembras.contains(id) || !sexo)
            return std::nullopt;
        if (!*sexo)
            return kGuion;
        const QDate concep = concepcion().value(id);
        // The count ends at the conception, or at the projection date for a female without one.
        const QDate fin = concep.isValid() ? concep : p;
        // An earlier calving decides the branch, but the count starts at the latest numbered one,
        // and with none numbered there is no text. A calving on 1/03/2024, no conception and a
        // projection date of 30/04/2024 give 60.
        if (partoAntes(id, p, false)) {
            const Parto* ultimo = ultimoParto(id);
            if (!ultimo)
                return std::nullopt;
            return QString::number(ultimo->fecha.daysTo(fin));
        }
        const auto a = apta().constFind(id);
        if (a == apta().cend())
            return kGuion;
        // A female that has not calved is counted from the day she became apt; a day that lies
        // after the end gives "-" rather than a negative number.
        const qint64 dias = a->daysTo(fin);
        return dias < 0 ? kGuion : QString::number(dias);
    }
    case kDiasAbiertosServicio: {
        const QDate servicio = fechaCelda(u"fServicio"_s);
        if (!servicio.isValid())
            return std::nullopt;
        // The outer test asks for a calving by the projection date, the inner one for the calving
        // just before the service, from which the days are counted. When either is missing the
        // count starts at the day she became apt.
        if (partoAntes(id, p, true))
            if (const Parto* antes = partoAntes(id, servicio, false))
                return QString::number(antes->fecha.daysTo(servicio));
        const auto a = apta().constFind(id);
        if (a == apta().cend())
            return std::nullopt;
        return QString::number(a->daysTo(servicio));
    }
    case kPartoEsperado: {
        const auto it = concepcion().constFind(id);
        if (it == concepcion().cend())
            return kGuion;
        const auto g = diasGestacion();
        if (!g)
            return std::nullopt;
        return amd(it->addDays(*g));
    }
    case kVSP:
        return estadoReproductivo(id);
    default:
        return kGuion;
    }
}

// Calvings and offspring.

QString ColumnasCalculadas::Datos::interparto(qint32 id, const QDate& r)
{
    if (!r.isValid())
        return kGuion;
    leerPartos();
    const auto it = partos.constFind(id);
    if (it == partos.cend())
        return kGuion;
    // Counts the calvings before r and remembers the first. The span from that first calving to r
    // holds exactly n intervals, because r closes the last one.
    qint64 n = 0;
    QDate primero;
    for (const Parto& p : *it)
        if (p.fecha < r) {
            if (n++ == 0)
                primero = p.fecha;
        }
    if (n < 2)
        return kGuion;
    // Calvings on 1/01/2021 and 1/01/2022 with r on 1/01/2023 give 730 days over 2 intervals, so
    // 365.
    return QString::number(redondeoPatron(double(primero.daysTo(r)) / double(n)));
}

std::optional<QString> ColumnasCalculadas::Datos::celdaPartos(int numero, FilaCalculo& fila, qint32 id)
{
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kInterpartoPromedio: {
        const Parto* ultimo = ultimoParto(id);
        return ultimo ? interparto(id, ultimo->fecha) : kGuion;
    }
    case kPromInterp:
        // Same mean as above, but it ends at the date in the row's fParto cell instead of at the
        // latest numbered calving.
        return interparto(id, fechaCelda(u"fParto"_s));
    case kCriaParto: {
        const QDate f = fechaCelda(u"FUltParto"_s);
        if (!f.isValid())
            return kGuion;
        leerPartos();
        for (const Parto& x : de(partos, id))
            if (x.fecha == f)
                return x.cria ? nombreDe(x.cria) : kGuion;  // only the day's first calving
        return kGuion;
    }
    case kPartoActualPadre: {
        const Parto* ultimo = ultimoParto(id);
        if (!ultimo || !ultimo->cria)
            return kGuion;
        leerAnimales();
        // Goes from the latest numbered calving to its first offspring and from there to that
        // animal's recorded sire. A missing link at any step gives "-".
        const auto padre = padres.value(qint32(*ultimo->cria));
        return padre ? nombreDe(padre) : kGuion;
    }
    case kTipoParto: {
        leerAnimales();
        // A stored type wins unless it is 0; otherwise the number of offspring counted by
        // leerPartos is used.
        if (const auto it = tiposGuardados.constFind(id); it != tiposGuardados.cend() && *it)
            return QString::number(*it);
        leerPartos();
        const auto it = tiposParto.constFind(id);
        return it == tiposParto.cend() ? kGuion : QString::number(*it);
    }
    default:
        return kGuion;
    }
}

// Milk.

const LecheRebano& ColumnasCalculadas::Datos::lactancias()
{
    if (!rebano) {
        // From the calvings and sexes the run already holds.
        Carga carga(*this);
        leerPartos();
        leerAnimales();
        LecheRebano::PartosLactancia lactancia;
        // Holds the animals with a dated calving whatever their sex or the calving's number. The
        // lactations below are narrower: numbered calvings of animals known to be female.
        QSet<qint32> conParto;
        for (auto it = partos.cbegin(); it != partos.cend(); ++it) {
            conParto.insert(it.key());
            const auto sexo = hembras.constFind(it.key());
            if (sexo == hembras.cend() || !*sexo || !**sexo)
                continue;
            for (const Parto& x : *it)
                if (x.numero && *x.numero > 0)
                    lactancia[it.key()].emplace_back(x.fecha, *x.numero);
        }
        // The two local collections are moved into the flock object, so they must not be used
        // after this line.
        rebano.emplace(c, std::move(lactancia), std::move(conParto));
    }
    return *rebano;
}

Leche ColumnasCalculadas::Datos::figuras(qint32 id, const QDate& corte)
{
    // An animal without figures gets an empty Leche, so callers need no test for a missing one.
    return lactancias().Figuras(id, corte).value_or(Leche{});
}

std::optional<QString> ColumnasCalculadas::Datos::litrosUltimoControl(qint32 id)
{
    leerAnimales();
    const auto sexo = hembras.constFind(id);
    if (sexo == hembras.cend())
        return std::nullopt;
    if (*sexo && !**sexo)
        return u"&nbsp;"_s;
    const Parto* parto = partoAntes(id, periodo.proyeccion, true);
    if (!parto)
        return kGuion;
    const auto& controles = lactancias().Controles(id);
    // Walks back from the last recording and relies on date order: those after the projection date
    // are skipped, and the first one before the calving ends the search, since the rest are older
    // still.
    for (auto it = controles.rbegin(); it != controles.rend(); ++it) {
        if (it->fecha > periodo.proyeccion)
            continue;
        if (it->fecha < parto->fecha)
            break;
        return db::formatNumber(it->litros, u"General Number");
    }
    return kGuion;
}

std::optional<Leche> ColumnasCalculadas::Datos::alSecado(qint32 id)
{
    const auto& secados = lactancias().Secados(id);
    // Also walks backwards. An undated drying-off, or one before the period's start, ends the
    // walk, so the list has to be in ascending order with undated entries in front. Drying-offs
    // after the projection date are passed over.
    for (auto it = secados.rbegin(); it != secados.rend(); ++it) {
        if (!it->isValid() || *it < periodo.inicial)
            break;
        if (*it <= periodo.proyeccion)
            return figuras(id, *it);
    }
    return std::nullopt;
}

auto ColumnasCalculadas::Datos::promedioLactancia(qint32 id) -> std::optional<Promedio>
{
    double suma = 0;
    QStringList lista;
    for (const LecheRebano::Lactancia& l : lactancias().Lactancias(id)) {
        if (l.parto < periodo.inicial || l.parto > periodo.final)
            continue;
        const QDate& secado = l.sinParto;
        const QDate& parto = l.conParto;
        // The lactation ends at the earlier of its two possible ends, or at the one that is known.
        // When both are missing it is still open and runs to the projection date.
        QDate fin = !secado.isValid() ? parto : !parto.isValid() ? secado : std::min(secado, parto);
        if (!fin.isValid())
            fin = periodo.proyeccion;
        bool ok = false;
        const double total = figuras(id, fin).total.toDouble(&ok);
        if (ok)
            suma += total;  // a total that is no number counts the calving all the same
        lista << QString::number(l.numero);
    }
    if (lista.isEmpty())
        return std::nullopt;
    // The sum is divided by the number of calvings listed: 3000 litres and a total that is no
    // number give 1500. nearbyint rounds halves to even, so a mean of 2500.5 becomes 2500.
    return Promedio{QString::number(qint64(std::nearbyint(suma / double(lista.size())))), lista.join(u", "_s)};
}

std::optional<QString> ColumnasCalculadas::Datos::celdaLeche(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    // Milk, at the projection date whatever stands to the left.
    case kLactanciaPromedio: case kLactanciaTotal: case kLeche305: case kDiasLactancia: case kAcumuladoLeche:
    case kAcumulado305: case kPromAcum: case kLecheLactancia: {
        // A row's milk columns share one working-out.
        if (lecheProyeccionDe != id) {
            lecheProyeccion = figuras(id, p);
            lecheProyeccionDe = id;
        }
        const Leche& l = lecheProyeccion;
        switch (numero) {
        case kLactanciaPromedio: case kPromAcum:
            return l.promedio;
        case kLactanciaTotal: case kAcumuladoLeche:
            return l.total;
        case kLeche305: case kAcumulado305:
            return l.total305;
        case kDiasLactancia:
            return l.dias;
        default:
            return u"Dias= %1, Total= %2, Prom.= %3, En305= %4"_s.arg(l.dias, l.total, l.promedio, l.total305);
        }
    }
    case kAcumuladoLecheT: case kPromAcumT: case kAcumulado305T: {
        // These three show the same figures as the columns above, taken at the drying-off instead
        // of at the projection date; a female with no drying-off in range gets "-".
        const std::optional<Leche> it = alSecado(id);
        if (!it)
            return kGuion;
        return numero == kAcumuladoLecheT ? it->total : numero == kPromAcumT ? it->promedio : it->total305;
    }
    case kPromedioLactancia: {
        const auto promedio = promedioLactancia(id);
        if (!promedio)
            return kGuion;
        // The calvings behind the mean go to a second cell, which is left alone when there are
        // none to average.
        fila.escribir(u"NumLactEval"_s, promedio->lista);
        return promedio->valor;
    }
    case kLecheUltimoControl: {
        return litrosUltimoControl(id);
    }
    case kFechaSecar: {
        // Depends on the PartoEsperado cell being filled already; a "-" there is no date and
        // leaves this cell without text. An expected calving on 10/10/2024 gives 11/08/2024.
        const QDate esperado = fechaCelda(u"PartoEsperado"_s);
        if (!esperado.isValid())
            return std::nullopt;
        return dma(esperado.addDays(-60));
    }
    default:
        return kGuion;
    }
}

// Weight gains.

auto ColumnasCalculadas::Datos::pesos() -> const QHash<qint32, Pesos>&
{
    if (pesajes)
        return *pesajes;
    Carga carga(*this);
    pesajes.emplace();
    const auto& series = pesadasRebano();
    for (auto it = series.cbegin(); it != series.cend(); ++it)
        for (const FilaPeso& x : *it) {
            if (!x.fecha.isValid())
                continue;
            Pesos& p = (*pesajes)[it.key()];
            // The series are in date order, so the first readable date is kept and the last is
            // overwritten until the end. A weighing without a weight still sets the date, and the
            // matching weight is then empty.
            if (!p.primera.isValid()) {
                p.primera = x.fecha;
                p.pesoPrimera = x.peso;
            }
            p.ultima = x.fecha;
            p.pesoUltima = x.peso;
        }
    return *pesajes;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaPesos(int numero, FilaCalculo& fila, qint32 id)
{
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    case kGananciaDiaria:
        if (!ganancias) {
            // GananciasDiarias over the one read of the weighings.
            Carga carga(*this);
            ganancias.emplace();
            const auto& series = pesadasRebano();
            for (auto it = series.cbegin(); it != series.cend(); ++it) {
                // This asks about the whole table: with fewer than two weighings in all, the
                // animals that were weighed get "0".
                if (filasPeso < 2) {
                    ganancias->insert(it.key(), u"0"_s);
                    continue;
                }
                const std::vector<FilaPeso>& w = *it;
                const FilaPeso& u = w.back();
                std::optional<std::pair<QDate, double>> previo;
                // A previous weighing is passed on only when there is one. A missing weight counts
                // as 0 on either side.
                if (w.size() > 1)
                    previo = std::pair{w[w.size() - 2].fecha, w[w.size() - 2].peso.value_or(0)};
                ganancias->insert(it.key(), GananciaDiaria(previo, {u.fecha, u.peso.value_or(0)}));
            }
        }
        return ganancias->value(id, kGuion);
    case kGanPesoAcum: case kGananciaAcumulada: {
        const auto w = pesos().constFind(id);
        if (w == pesos().cend())
            return kGuion;
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        if (!nacimiento.isValid())
            return std::nullopt;
        // The first weighing stands for the birth weight when it came early
        // enough; a missing setting lets it stand too.
        const auto diasPrimerPeso = parametro(&CParametrosVarios::DiasPrimerPeso);
        // The limit itself is excluded: with DiasPrimerPeso at 30, a first weighing at 29 days
        // stands for the birth weight and one at 30 days does not. This choice also decides below
        // which cells are read and how the result is written.
        const bool primeraPesada =
            !diasPrimerPeso || double(nacimiento.daysTo(w->primera)) < std::nearbyint(*diasPrimerPeso);
        // Falls back to the default weight for the sex; an animal of unknown sex takes the males'
        // default.
        auto pesoNacer = [&]() -> std::optional<double> {
            if (primeraPesada)
                return w->pesoPrimera;
            const auto sexo = hembras.value(id);
            return parametro(sexo && *sexo ? &CParametrosVarios::PDefectoHembras : &CParametrosVarios::PDefectoMachos);
        };
        auto tresDecimales = [](double kg, qint64 dias) -> QString {
            // A span of 0 days has no daily gain, so it gives "-" instead of a division by zero.
            return dias == 0 ? kGuion : db::formatNumber(kg / double(dias), u"0.000");
        };
        if (numero == kGanPesoAcum) {
            // The source cells depend on the first weighing: Peso and Fecha when it stands for the
            // birth weight, UltimoPeso and FechaUltimoPesaje when it does not. Either pair must be
            // filled before this column.
            const auto peso = numeroDeTexto(fila.celda(primeraPesada ? u"Peso"_s : u"UltimoPeso"_s).value_or(QString()));
            const QDate fecha = fechaCelda(primeraPesada ? u"Fecha"_s : u"FechaUltimoPesaje"_s);
            const auto b = pesoNacer();
            if (!peso || !fecha.isValid() || !b)
                return std::nullopt;
            const qint64 dias = nacimiento.daysTo(fecha);
            if (!primeraPesada)
                return tresDecimales(*peso - *b, dias);
            // This branch gives a whole number and the one above gives three decimals, so 0.6 a
            // day appears here as 1 and there as 0.600.
            return dias == 0 ? kGuion : QString::number(redondeoPatron((*peso - *b) / double(dias)));
        }
        if (!w->pesoUltima)
            return kGuion;
        const double kilos = std::nearbyint(*w->pesoUltima);  // whole kilograms, halves to even
        if (primeraPesada && w->ultima == nacimiento)
            return u"0"_s;
        const auto b = pesoNacer();
        if (!b)
            return std::nullopt;
        // When the first weighing stands for the birth weight, the birth day is counted too: born
        // on 1 March and last weighed on 10 March makes 10 days, not 9. The default weight is used
        // with the plain difference.
        return tresDecimales(kilos - *b, nacimiento.daysTo(w->ultima) + (primeraPesada ? 1 : 0));
    }
    default:
        return kGuion;
    }
}

// Groups.

std::optional<QString> ColumnasCalculadas::Datos::celdaGrupos(int numero, FilaCalculo&, qint32 id)
{
    switch (numero) {
    case kGruposFechas: case kGruposNombres: {
        if (!grupos) {
            Carga carga(*this);
            grupos.emplace();
            // Takes only memberships still open. The left join keeps those whose group is no
            // longer in ListaGrupo, and the fourth column tells them from a listed group without a
            // name.
            db::Statement st = c.prepare(
                u"SELECT g.IDAnimal, g.FechaEntrada, l.Descripcion, l.IDGrupo IS NOT NULL FROM Grupos g "
                "LEFT JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo WHERE g.FechaSalida IS NULL "
                "ORDER BY g.IDAnimal, g.FechaEntrada, g.rowid"_s);
            sqlite3_stmt* raw = st.raw();
            while (st.next()) {
                Membresia m;
                m.entrada = fechaIso(raw, 1);
                if (sqlite3_column_type(raw, 2) != SQLITE_NULL)
                    m.grupo = texto(raw, 2);
                m.grupoListado = sqlite3_column_int(raw, 3) != 0;
                (*grupos)[sqlite3_column_int(raw, 0)].push_back(std::move(m));
            }
        }
        const std::vector<Membresia>& ms = de(*grupos, id);
        QStringList partes;
        for (const Membresia& m : ms) {
            // The dates column shows unlisted groups as well, while the names column skips them,
            // so the two lists may differ in length.
            if (numero == kGruposFechas) {
                if (!m.entrada.isValid())
                    return kGuion;  // an undated membership sorts first
                partes << dma(m.entrada);
            } else if (m.grupoListado) {
                // A nameless group in first place turns the whole cell into "-"; later on it adds
                // an empty piece, as in "A, , B".
                if (partes.isEmpty() && !m.grupo)
                    return kGuion;
                partes << m.grupo.value_or(QString());
            }
        }
        return partes.isEmpty() ? kGuion : partes.join(u", "_s);
    }
    default:
        return kGuion;
    }
}

// Valuation and margins.

void ColumnasCalculadas::Datos::leerPesosAjustados()
{
    // The median is set at the very end and is 0 when there are no weights, so having a value
    // means that the whole pass is done.
    if (medianaPeso)
        return;
    Carga carga(*this);
    leerAnimales();
    struct Pesada {
        QDate fecha;
        double peso;
    };
    const auto edadAjuste = parametro(&CParametrosVarios::EdadAjustePeso);
    std::vector<double> v;
    pesosCrias.emplace();
    std::vector<Pesada> w;
    const auto& series = pesadasRebano();
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        w.clear();
        // Weighings without a readable date or without a weight cannot lie on a line, so they are
        // dropped before counting how many there are.
        for (const FilaPeso& x : *it)
            if (x.fecha.isValid() && x.peso)
                w.push_back({x.fecha, *x.peso});
        const QDate nacimiento = nacimientos.value(it.key());
        if (w.size() < 2 || !edadAjuste || !nacimiento.isValid())
            continue;
        // t is the day the animal reaches the adjustment age; the weight is estimated for that
        // day.
        const QDate t = nacimiento.addDays(qint64(std::trunc(*edadAjuste)));
        // The last weighing on or before the day (of several on a day, the
        // last entered) and the one before it; the first two after it.
        const Pesada* a1 = nullptr;
        const Pesada* b1 = nullptr;
        for (const Pesada& x : w) {
            if (x.fecha <= t)
                a1 = &x;
            else if (!b1)
                b1 = &x;
        }
        // Gives the last weighing of a strictly earlier day. Passing over the same day keeps the
        // divisor from being zero when the slope is worked out.
        auto anterior = [&](const QDate& d) {
            const Pesada* r = nullptr;
            for (const Pesada& x : w)
                if (x.fecha < d)
                    r = &x;
            return r;
        };
        auto siguiente = [&](const QDate& d) -> const Pesada* {
            for (const Pesada& x : w)
                if (x.fecha > d)
                    return &x;
            return nullptr;
        };
        // The weight at t on the straight line through two weighings. With 150 kg at day 200 and
        // 180 kg at day 230, day 205 gives 150 + 30 * 5 / 30 = 155. For a t before the first
        // weighing the day count is negative and the line runs backwards.
        auto recta = [&](const Pesada& p, const Pesada& q) {
            return p.peso + (q.peso - p.peso) * double(p.fecha.daysTo(t)) / double(p.fecha.daysTo(q.fecha));
        };
        std::optional<double> peso;
        // With weighings on both sides of t the weight is interpolated. With earlier ones alone
        // the last slope is carried on: 140 kg at day 150 and 170 kg at day 180 give 195 at day
        // 205. With later ones alone the first slope is carried back. Weighings that all fall on
        // one day give no slope, and the animal is left out.
        if (a1 && b1)
            peso = recta(*a1, *b1);
        else if (a1) {
            if (const Pesada* a0 = anterior(a1->fecha))
                peso = a1->peso + (a1->peso - a0->peso) * double(a1->fecha.daysTo(t)) / double(a0->fecha.daysTo(a1->fecha));
        } else if (b1) {
            if (const Pesada* b2 = siguiente(b1->fecha))
                peso = recta(*b1, *b2);
        }
        if (!peso)
            continue;
        // Rounded to one decimal before it is used, so the median and the dams' sums are built
        // from the same rounded weights.
        const double redondeado = std::round(*peso * 10.0) / 10.0;
        v.push_back(redondeado);
        if (const qint64 madre = madres.value(it.key()); madre != 0) {
            auto& [suma, cuenta] = (*pesosCrias)[qint32(madre)];
            suma += redondeado;
            ++cuenta;
        }
    }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count takes the mean of the two middle weights: 160, 170, 180 and 200 give 175.
    medianaPeso = n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaValoracion(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    switch (numero) {
    case kPartoVacaAnio: {
        leerPesosAjustados();
        {
            const auto it = pesosCrias->constFind(id);
            // Written before any of the returns below, so the offspring weight that MargenCarne
            // reads is there even when this cell itself has no value.
            fila.escribir(u"PesoAjustadoCrias"_s, it == pesosCrias->cend()
                                                      ? kGuion
                                                      : QString::number(qint64(std::nearbyint(it->first / it->second))));
        }
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        const auto concep = concepcion().constFind(id);
        const Parto* ultimo = ultimoParto(id);
        double meses = 0;
        // Starts from the number recorded on the latest calving and not from a count of rows.
        qint64 partosContados = ultimo && ultimo->numero ? *ultimo->numero : 0;
        if (concep != concepcion().cend()) {
            const auto g = diasGestacion();
            if (!g || !nacimiento.isValid())
                return std::nullopt;
            // A pregnant female's age runs to her expected calving, so that the pregnancy added
            // below and the time it takes both count. For the others it runs to the end of the
            // period.
            meses = std::nearbyint(double(nacimiento.daysTo(concep->addDays(*g))) / kDiasMes);
            ++partosContados;  // the pregnancy counts as a calving to come
        } else {
            if (!nacimiento.isValid())
                return std::nullopt;
            meses = std::nearbyint(double(nacimiento.daysTo(periodo.final)) / kDiasMes);
        }
        const auto apta = parametro(&CParametrosVarios::EdadAptaNovillas);
        if (!apta)
            return std::nullopt;
        if (*apta <= 0)
            return kGuion;
        // Whole years since the age at which heifers are apt. At 60 months with EdadAptaNovillas
        // at 24 it is 3; a female with calving number 2 and a pregnancy then has 3 calvings over 3
        // years, shown as 1.00.
        const double anos = std::nearbyint((meses - *apta) / 12.0);
        // A pregnancy alone is not enough: without a numbered calving, or with less than one
        // rounded year, the cell is "-".
        if (!ultimo || !ultimo->numero || *ultimo->numero <= 0 || anos < 1)
            return kGuion;
        return db::formatNumber(double(partosContados) / anos, u"#0.00");
    }
    case kValorRelativo: {
        leerPesosAjustados();
        const auto celda = fila.celda(u"PesoAjustado"_s);
        // The test wants the whole cell to be a number, although the value is then taken with
        // numeroInicial.
        if (!celda || !numeroDeTexto(*celda) || *medianaPeso == 0)
            return kGuion;  // no weight, or no median to divide by
        // The weight as a percentage of the run's median: 190 against a median of 200 comes to 95.
        return db::formatNumber(numeroInicial(*celda) / *medianaPeso * 100.0, u"##0.#");
    }
    case kMargenLeche: case kMargenCarne: {
        // Both margins start from cells worked out earlier: the calving rate from PartoVacaAño,
        // and either PromedioLactancia or PesoAjustadoCrias. Those columns have to come first in
        // the row.
        const QString tasa = fila.celda(u"PartoVacaAño"_s).value_or(QString());
        const QString entrada = fila.celda(numero == kMargenLeche ? u"PromedioLactancia"_s : u"PesoAjustadoCrias"_s).value_or(QString());
        // A "-" in either source counts as a margin of 0, which MargenVaca can still add up; a
        // source that is empty or unreadable gives no text.
        if (tasa == kGuion || entrada == kGuion)
            return u"0"_s;
        // A price counts in whole units when it is above 0.
        auto precio = [&](Ajuste ajuste) -> double {
            const auto p = parametro(ajuste);
            return p && *p > 0 ? std::nearbyint(*p) : 0;
        };
        const double venta = precio(numero == kMargenLeche ? &CParametrosVarios::PrecioVentaLitro : &CParametrosVarios::PrecioVentaKgCarne);
        const double costo = precio(numero == kMargenLeche ? &CParametrosVarios::CostoProdLitro : &CParametrosVarios::CostoProdKgCarne);
        const auto r = numeroCompleto(tasa), x = numeroCompleto(entrada);
        if (!r || !x)
            return std::nullopt;
        // A rate of 0.80, 3000 litres, a price of 5 and a cost of 3 give 12000 - 7200, shown as
        // "4,800". The thousands comma is why MargenVaca reads these cells with numeroCompleto.
        return db::formatNumber(*r * *x * venta - *r * *x * costo, u"#,##0");
    }
    case kMargenVaca: {
        const auto carne = numeroCompleto(fila.celda(u"MargenCarne"_s).value_or(QString()));
        const auto leche = numeroCompleto(fila.celda(u"MargenLeche"_s).value_or(QString()));
        // Both margins are needed; one that cannot be read leaves the sum without text instead of
        // counting as 0.
        if (!carne || !leche)
            return std::nullopt;
        return db::formatNumber(*carne + *leche, u"##,##0");
    }
    case kValorRelativoVaca: {
        // Adds the female's margin to her age group; the cell is written by
        // the relative-value pass that follows the engine.
        // An age without "." belongs to no group: nothing is added for her.
        const QString edad = fila.celda(u"Edad"_s).value_or(QString());
        // The part before the point is the age group: "5.07" goes to group 5.
        if (const int punto = edad.indexOf(u'.'); punto >= 0) {
            const double g = std::nearbyint(numeroInicial(edad.left(punto)));
            // Ages under 1 go to group 0, and the cap at 1000 keeps the conversion to int within
            // range while staying above the last group.
            grupoEdad = g < 1 ? 0 : int(std::min(g, 1000.0));
        } else {
            grupoEdad = 1000;
        }
        const QString margen = fila.celda(u"MargenVaca"_s).value_or(QString());
        // Only margins above 0 are added, and only for groups 0 to 25, which also keeps the index
        // inside the table. For "1,250" the test sees 1, as the reading stops at the comma, and
        // the sum gets the full 1250.
        if (grupoEdad <= 25 && numeroInicial(margen) > 0)
            if (const auto m = numeroCompleto(margen)) {
                margenes()[size_t(grupoEdad)].suma += *m;
                ++margenes()[size_t(grupoEdad)].cuenta;
            }
        return std::nullopt;
    }
    case kValor: {
        const TablaValor& tabla = TablaValorListado();
        if (tabla.empty())
            return std::nullopt;  // no value table loaded for this run
        leerAnimales();
        const QDate nacimiento = nacimientos.value(id);
        if (!nacimiento.isValid())
            return std::nullopt;
        const auto sexo = hembras.value(id);
        // An animal of unknown sex is valued with the same flag as a male.
        return db::formatNumber(ValorPorEdad(nacimiento, p, sexo && *sexo, tabla), u"General Number");
    }
    default:
        return kGuion;
    }
}

// Supplement feeding.

const std::optional<QHash<QString, QVariant>>& ColumnasCalculadas::Datos::suplementacion()
{
    // The flag is set before the read, so a table without rows is asked only once.
    if (!paramSupLeido) {
        paramSupLeido = true;
        Carga carga(*this);
        db::Statement st = c.prepare(u"SELECT * FROM ParamSup ORDER BY rowid LIMIT 1"_s);
        if (st.next()) {
            paramSup.emplace();
            // The names are lowered because tablaSuplemento lowers the ones it asks for, which
            // makes the look-up independent of how the columns are written.
            for (int i = 0; i < sqlite3_column_count(st.raw()); ++i)
                paramSup->insert(QString::fromUtf8(sqlite3_column_name(st.raw(), i)).toLower(), st.value(i));
        }
    }
    return paramSup;
}

auto ColumnasCalculadas::Datos::tablaSuplemento() -> const std::optional<Suplemento>&
{
    if (tablaSup)
        return *tablaSup;
    const auto& ps = suplementacion();
    // Fills the outer level first, so that a missing parameter row is remembered as worked out.
    tablaSup.emplace();
    if (!ps)
        return *tablaSup;
    Suplemento& t = tablaSup->emplace();
    // A column that does not exist gives an invalid QVariant, which becomes 0 for the limits and
    // an empty text for the allowances.
    auto valor = [&](const QString& nombre) { return ps->value(nombre.toLower()); };
    auto texto = [&](const QString& nombre) {
        const QVariant v = valor(nombre);
        if (v.isNull())
            return QString();
        return v.typeId() == QMetaType::Double ? db::formatNumber(v.toDouble(), u"General Number") : v.toString();
    };
    // Limits left empty become 0, which the cells take as the end of the bands.
    for (int k = 1; k <= 5; ++k) {
        t.diasPostParto[size_t(k)] = valor(u"DiasPostParto%1"_s.arg(k)).toDouble();
        t.ltsXKg[size_t(k)] = valor(u"LtsXKg%1"_s.arg(k)).toDouble();
        t.ltsAlim[size_t(k)] = valor(u"LtsAlim%1"_s.arg(k)).toDouble();
        t.ltsSal[size_t(k)] = valor(u"LtsSal%1"_s.arg(k)).toDouble();
        t.alim[size_t(k)] = texto(u"Alim%1"_s.arg(k));
        t.gramosSal[size_t(k)] = texto(u"GramosSal%1"_s.arg(k));
    }
    return *tablaSup;
}

std::optional<QString> ColumnasCalculadas::Datos::celdaSuplemento(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    switch (numero) {
    case kKgAlimento: case kAlimento: case kKgSal: {
        // No recording, no advice: an empty or "-" litres or days cell gives "-".
        auto vacia = [](const std::optional<QString>& celda) { return !celda || celda->trimmed().isEmpty() || celda->trimmed() == u"-"; };
        const auto celdaLitros = fila.celda(u"LitrosUltimoCl"_s);
        // Tested before the number is read, because numeroInicial would turn "-" into 0 litres and
        // give advice for it.
        if (vacia(celdaLitros))
            return kGuion;
        const double litros = numeroInicial(*celdaLitros);
        const auto& ps = tablaSuplemento();
        if (numero == kKgAlimento) {
            const Parto* parto = partoAntes(id, p, true);
            if (!parto)
                return kGuion;
            const auto celdaDias = fila.celda(u"DiasLactancia"_s);
            if (vacia(celdaDias) || !ps)
                return kGuion;
            const double dias = numeroInicial(*celdaDias);
            double ratio = -1;
            auto limite = [&](int k) { return ps->diasPostParto[size_t(k)]; };
            auto lts = [&](int k) { return ps->ltsXKg[size_t(k)]; };
            // Finds the band of the days in milk; a limit of 0 closes the list. With limits of
            // 100, 200 and 300 and 150 days, the first limit is passed and the second is not, so
            // the second ratio applies, or the first if the second is 0. Exactly 100 days already
            // belongs to the second band.
            if (limite(1) > dias || limite(1) == 0)
                ratio = limite(1) == 0 ? -1 : lts(1);  // no allowance without a first limit
            else if (limite(2) > dias || limite(2) == 0)
                ratio = lts(2) == 0 ? lts(1) : lts(2);
            else if (limite(3) > dias || limite(3) == 0)
                ratio = lts(3) == 0 ? lts(2) : lts(3);
            else
                ratio = lts(4);
            if (limite(1) == 0 || ratio == 0)
                return kGuion;  // no allowance, or no ratio to divide by
            // The ratio is litres per kilogram of feed: 18 litres at a ratio of 3 give 6 kg. A
            // first calver gets 7.2, which is shown as 7.
            double kilos = litros / ratio;
            if (kilos == -1)
                return kGuion;
            if (parto->numero && *parto->numero == 1)
                kilos *= 1.2;  // a first calver
            return QString::number(qint64(std::nearbyint(kilos)));
        }
        if (!ps)
            return kGuion;
        // Feed and salt share one search and differ in the limits and the texts they use.
        const auto& topes = numero == kAlimento ? ps->ltsAlim : ps->ltsSal;
        auto texto = [&](int k) { return numero == kAlimento ? ps->alim[size_t(k)] : ps->gramosSal[size_t(k)]; };
        // The first limit above the litres gives its own band's text, and a limit of 0 ends the
        // table and gives the text of the band before. With limits of 10, 20 and 0, 25 litres
        // reach the third band and get the text of the second, while exactly 10 litres get that of
        // the second too. A 0 in the first band gives "-".
        for (int k = 1; k <= 5; ++k) {
            const double tope = topes[size_t(k)];
            if (tope > litros || tope == 0)
                return tope != 0 ? texto(k) : k == 1 ? kGuion : texto(k - 1);
        }
        // Reached when the litres are at or above all five limits.
        return texto(5);
    }
    default:
        return kGuion;
    }
}

// Preventive-plan dates by calving.

std::optional<double> ColumnasCalculadas::Datos::diasDelPlan(const QString& tratamiento, double dias)
{
    if (!lineasPlan) {
        Carga carga(*this);
        lineasPlan.emplace();
        db::Statement st = c.prepare(u"SELECT DescripcionTratamiento, Dias FROM sb_Preventivas WHERE Dias IS NOT NULL"_s);
        while (st.next()) {
            // The day count is part of the key and is compared exactly, so the row's Dias cell
            // must read as the very number the plan holds.
            const QPair<QString, double> clave{st.value(0).toString().toLower(), st.value(1).toDouble()};
            if (!lineasPlan->contains(clave))
                lineasPlan->insert(clave, std::nearbyint(numeroInicial(st.value(1).toString())));
        }
    }
    // A treatment and count not in the plan give nullopt, which the caller treats like a count of
    // 0.
    return lineasPlan->value({tratamiento.toLower(), dias});
}

std::optional<QString> ColumnasCalculadas::Datos::celdaPreventiva(int numero, FilaCalculo& fila, qint32 id)
{
    switch (numero) {
    case kPartoEsperadoPalpacion: {
        // Rows not planned by days show the expected calving from the conception and leave
        // FechaAplica untouched.
        if (fila.celda(u"Por"_s).value_or(QString()).compare(u"Dias"_s, Qt::CaseInsensitive) != 0) {
            // As PartoEsperado.
            const auto it = concepcion().constFind(id);
            if (it == concepcion().cend())
                return kGuion;
            const auto g = diasGestacion();
            if (!g)
                return std::nullopt;
            return amd(it->addDays(*g));
        }
        // Marks both cells with "-", so an older FechaAplica does not stay beside a row with no
        // date.
        auto nada = [&] {
            fila.escribir(u"FechaAplica"_s, kGuion);
            return kGuion;
        };
        // The plan line's day count, found by the row's treatment and count.
        const std::optional<double> n = diasDelPlan(fila.celda(u"DescripcionTratamiento"_s).value_or(QString()),
                                                    numeroInicial(fila.celda(u"Dias"_s).value_or(QString())));
        if (!n || *n == 0)
            return nada();
        const qint64 g = gestacionInicio.value_or(0);
        const std::vector<Palpacion>& checks = chequeosDe(id);
        // Each check's estimated conception; its calving due within the period.
        auto enPeriodo = [&](const QDate& concepcionCheck) {
            const QDate parto = concepcionCheck.addDays(g);
            return parto >= periodo.inicial && parto <= periodo.final;
        };
        // A negative count means days before the expected calving and relies on the pregnancy
        // checks alone; a positive one means days after a calving, real or expected.
        if (*n < 0) {
            QDate positiva, cualquiera;
            for (const Palpacion& x : checks) {
                // The day of conception a check points to: its date less the days of gestation
                // found. A check that found 0 days points to its own date.
                const QDate k = x.fecha.addDays(-x.dias);
                if (!enPeriodo(k))
                    continue;
                if (x.dias > 0 && (!positiva.isValid() || k > positiva))
                    positiva = k;
                if (!cualquiera.isValid() || k > cualquiera)
                    cualquiera = k;
            }
            // The latest estimate of all has to come from a check that found gestation days. A
            // later check with 0 days has a later estimate, so it cancels the positive one and
            // both cells get "-".
            if (!positiva.isValid() || cualquiera != positiva)
                return nada();
            const QDate esperado = positiva.addDays(g);
            // The count is negative, so adding it goes back in time: an expected calving on
            // 2024/10/10 and a count of -60 give 2024/08/11.
            fila.escribir(u"FechaAplica"_s, amd(esperado.addDays(qint64(*n))));
            return amd(esperado);
        }
        // A real calving in the three months up to the period's end wins over
        // an expected one.
        QDate referencia;
        leerPartos();
        // An invalid QDate compares below any valid one, so std::max takes the first date found
        // and then keeps the latest. With a period ending on 30 June, calvings from 30 March to 30
        // June count.
        for (const Parto& x : de(partos, id))
            if (x.fecha >= periodo.final.addMonths(-3) && x.fecha <= periodo.final)
                referencia = std::max(referencia, x.fecha);
        // Expected calvings are looked at only when no real one was found, and only checks with
        // gestation days and a calving due within the period take part.
        if (!referencia.isValid())
            for (const Palpacion& x : checks)
                if (const QDate k = x.fecha.addDays(-x.dias); x.dias > 0 && enPeriodo(k))
                    referencia = std::max(referencia, k.addDays(g));
        if (!referencia.isValid())
            return nada();
        const QDate aplica = referencia.addDays(qint64(*n));
        // Here the first and last day of the period are excluded, unlike in enPeriodo. The extra
        // cell and the result are set together, so a date outside leaves both alone.
        if (aplica > periodo.inicial && aplica < periodo.final) {
            fila.escribir(u"FechaAplica"_s, amd(aplica));
            return amd(referencia);
        }
        return std::nullopt;  // outside the period: the cells keep what they held
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados
