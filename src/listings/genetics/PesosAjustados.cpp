#include "listings/genetics/PesosAjustados.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FunctionRegistry.h"
#include "core/db/MultiRowInsert.h"
#include "core/db/Statement.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TipoGuardado.h"
#include "listings/columns/TiposColumna.h"
#include "listings/fast/ArenaValores.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pipeline/TablasListado.h"

#include <QStringList>


#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline genetica {

namespace {

// Each row of the view: the animal's own cells and its parents' names from
// the one read of Animales, declared as there (the copy reads the declared
// types), its adjustment day as the view worked it out (no declared type,
// as the expression has none), and its latest weighing (of any weight) as
// Pesajes holds it. The adjusted weight is worked out as the row is
// written, from the weighings picked around the adjustment day, so the
// picks themselves are neither stored nor read back by the copy; it keeps
// the expression's value (no declared type either).
const QString kTabla = uR"(
CREATE TEMP TABLE IF NOT EXISTS PesajesAjuste (
  Animal INTEGER PRIMARY KEY, Identificacion TEXT, Madre TEXT, Padre TEXT, Sexo BOOLEAN, FechaAjuste,
  UF DATETIME, UP REAL, PesoAjustado))"_s;

// The template view's expression of the adjusted weight over the picked
// weighings. Its day differences go through DiasEntre, the engine's own
// julianday difference for plain dates without parsing each date as the
// engine does (the bulk of the copy's arithmetic); the adjustment day, a
// date() result, is its own first ten characters.
const QString kPesoAjustado = [] {
    const QString ajuste = u"j.FechaAjuste"_s;
    return uR"(
       CASE WHEN j.Pesadas < 2 OR j.FechaAjuste IS NULL THEN NULL
            ELSE ROUND(
              CASE WHEN j.A1F IS NOT NULL AND j.B1F IS NOT NULL THEN
                     j.A1P + (j.B1P - j.A1P) * %1 / %2
                   WHEN j.A1F IS NOT NULL THEN
                     j.A1P + (j.A1P - j.A0P) * %1 / %3
                   ELSE
                     j.B1P + (j.B2P - j.B1P) * %4 / %5
              END, 1) END)"_s.arg(DiasEntre(ajuste, u"j.A1F"_s), DiasEntre(u"j.B1F"_s, u"j.A1F"_s),
                                  DiasEntre(u"j.A1F"_s, u"j.A0F"_s), DiasEntre(ajuste, u"j.B1F"_s),
                                  DiasEntre(u"j.B2F"_s, u"j.B1F"_s));
}();

// The template view's columns. Its computed cells come from
// CeldaCalculadaAjuste (the template's "Calculado" while no build runs);
// the relative value reads the adjusted weight's cell as the copy makes it
// ready (a number's column, no display code), as the pass reads it.
const QString kVista = uR"(
CREATE TEMP VIEW IF NOT EXISTS vw_PesosAjustadosListado AS
SELECT j.Animal AS Animal, j.Identificacion AS Identificacion, j.Madre AS Madre, j.Padre AS Padre,
       CeldaCalculadaAjuste(0, j.Animal, NULL) AS Raza, j.Sexo AS Sexo, j.UF AS FechaUltimoPesaje,
       j.UP AS UltimoPeso, CeldaCalculadaAjuste(1, j.Animal, NULL) AS "Ganancia Diaria Peso",
       CeldaCalculadaAjuste(2, j.Animal, NULL) AS "Ganacia acumulada", j.FechaAjuste AS FechaEdadAjuste,
       j.PesoAjustado AS PesoAjustado,
       CeldaCalculadaAjuste(3, j.Animal, CeldaListado(j.PesoAjustado, 1, 0)) AS ValorRelativo
FROM temp.PesajesAjuste j ORDER BY j.Animal)"_s;

// The rows as the builder binds them, named as the expression reads them;
// the statement writes each with its adjusted weight.
const QString kFilas = u"WITH j (Animal, Identificacion, Madre, Padre, Sexo, FechaAjuste, Pesadas, UF, UP, "
                       "A1F, A1P, A0F, A0P, B1F, B1P, B2F, B2P) AS (VALUES"_s;
const QString kEscribir = uR"() INSERT INTO temp.PesajesAjuste (Animal, Identificacion, Madre, Padre, Sexo,
  FechaAjuste, UF, UP, PesoAjustado)
SELECT j.Animal, j.Identificacion, j.Madre, j.Padre, j.Sexo, j.FechaAjuste, j.UF, j.UP, %1
FROM j)"_s.arg(kPesoAjustado);

// The rows whose weight was worked out before its rounding (calcularPeso):
// the engine rounds it, as it rounds the expression's value.
const QString kFilasCalculadas =
    u"WITH j (Animal, Identificacion, Madre, Padre, Sexo, FechaAjuste, UF, UP, Peso) AS (VALUES"_s;
const QString kEscribirCalculadas = uR"() INSERT INTO temp.PesajesAjuste (Animal, Identificacion, Madre, Padre,
  Sexo, FechaAjuste, UF, UP, PesoAjustado)
SELECT j.Animal, j.Identificacion, j.Madre, j.Padre, j.Sexo, j.FechaAjuste, j.UF, j.UP, ROUND(j.Peso, 1)
FROM j)"_s;

// The computed columns of the view, by the number its cells pass.
const char16_t* const kCalculadas[] = {u"Raza", u"Ganancia Diaria Peso", u"Ganacia acumulada", u"ValorRelativo"};

// A build's computed cells, worked out as the copy reads each row, through
// the engine's own families: the pass over the copied table then has
// nothing left to do, and no row is read back or written twice.
struct CalculoEnCopia {
    CalculoEnCopia(db::Connection& c, const PeriodoCalculo& periodo) : conexion(c.id()), columnas(c, periodo)
    {
        for (int i = 0; i < 4; ++i) {
            const QString nombre = QString::fromUtf16(kCalculadas[i]);
            numeros[i] = NumeroColumnaCalculada(nombre);
            numericas[i] = EsTipoNumerico(TipoColumna(nombre));
        }
    }
    const void* conexion;  // the connection whose copy it serves
    ColumnasCalculadas columnas;
    int numeros[4] = {};
    bool numericas[4] = {};
    // The relative value's cell by the adjusted weight's cell: the pass
    // works it out from that cell and the run's median alone, and a flock
    // repeats a few hundred weights.
    std::unordered_map<std::string, std::optional<QString>> relativos;
};
CalculoEnCopia* g_calculo = nullptr;  // the build's, while its copy runs

// The row as the pass would see it for these cells: its animal and the
// adjusted weight's cell.
struct FilaAjuste final : FilaCalculo {
    std::optional<qint32> id;
    std::optional<QString> pesoAjustado;
    std::optional<qint32> animal() const override { return id; }
    std::optional<QString> celda(const QString& nombre) const override
    {
        return nombre.compare(u"PesoAjustado", Qt::CaseInsensitive) == 0 ? pesoAjustado : std::nullopt;
    }
    bool escribir(const QString&, const QString&) override { return false; }
};

// Surrogates go through the engine's own conversion, which reads an unpaired
// one otherwise than Qt does.
bool tieneSustitutos(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar ch) { return ch.isSurrogate(); });
}

// CeldaCalculadaAjuste(column, animal, adjusted weight's cell): the cell the
// pass would write, "-" for none, and null in a numeric column as the pass
// leaves it.
void celdaCalculada(const void* conexion, const db::FunctionArgs& args, db::FunctionResult& r)
{
    CalculoEnCopia* k = g_calculo;
    const int i = args.int32(0);
    if (!k || k->conexion != conexion || i < 0 || i >= 4) {
        r.setUtf8("Calculado");
        return;
    }
    FilaAjuste fila;
    // The pass reads the animal from its cell as a 32-bit number.
    if (args.cellType(1) == db::CellType::Integer)
        if (const qint64 a = args.int64(1); a == qint32(a))
            fila.id = qint32(a);
    const bool conPeso = !args.isNull(2);
    const QByteArrayView textoPeso = conPeso ? args.utf8(2) : QByteArrayView();
    const char* const peso = textoPeso.data();
    const int bytesPeso = int(textoPeso.size());
    try {
        auto calcular = [&] {
            if (conPeso)
                fila.pesoAjustado = QString::fromUtf8(peso, bytesPeso);
            return k->columnas.calcular(k->numeros[i], fila);
        };
        std::optional<QString> v;
        if (i == 3) {
            // Keyed by whether the row has an animal and a weight, then the
            // weight's bytes.
            std::string clave{fila.id ? '1' : '0', conPeso ? '1' : '0'};
            clave.append(peso ? peso : "", size_t(bytesPeso));
            if (const auto it = k->relativos.find(clave); it != k->relativos.end()) {
                v = it->second;
            } else {
                v = calcular();
                k->relativos.emplace(std::move(clave), v);
            }
        } else {
            v = calcular();
        }
        // A short ASCII cell (nearly every one: figures, dashes, breeds)
        // is handed over from the stack, without a buffer of its own.
        char ascii[64];
        if (v && v->size() <= qsizetype(sizeof ascii) &&
            std::all_of(v->cbegin(), v->cend(), [](QChar ch) { return ch.unicode() < 0x80; })) {
            const auto* p = v->utf16();
            for (qsizetype j = 0; j < v->size(); ++j)
                ascii[j] = char(p[j]);
            r.setUtf8(QByteArrayView(ascii, v->size()));
        } else if (v && !tieneSustitutos(*v)) {
            // Handed over in the function's own encoding: the engine would
            // convert a UTF-16 result, a copy and an allocation per cell.
            const QByteArray b = v->toUtf8();
            r.setUtf8(b);
        } else if (v)
            r.setText(*v);
        else if (k->numericas[i])
            r.setNull();
        else
            r.setUtf8("-");
    } catch (const std::exception& e) {
        r.setError(QString::fromUtf8(e.what()));
    } catch (...) {
        r.setError(u"CeldaCalculadaAjuste"_s);
    }
}

// The engine's own code of a failed call without one of its own.
constexpr int kErrorDelMotor = 1;

// substr(Fecha, 1, 10) as SQLite takes it: of a text its first ten
// characters, stepping over a character as its substr does; of a blob its
// first ten bytes; of a number the first ten of its text. Read after the
// value itself: asking a number for its text converts it.
std::string_view diaDe(const db::Statement& st, int col, int tipo)
{
    const QByteArrayView bytes = tipo == kTipoBlob ? st.blob(col) : st.utf8(col);
    const auto* z = reinterpret_cast<const unsigned char*>(bytes.data());
    const int n = int(bytes.size());
    if (!z)
        return {};
    int fin = 0;
    if (tipo == kTipoBlob) {
        fin = std::min(n, 10);
    } else {
        for (int c = 0; c < 10 && fin < n; ++c)
            if (z[fin++] >= 0xc0)
                while (fin < n && (z[fin] & 0xc0) == 0x80)
                    ++fin;
    }
    return {reinterpret_cast<const char*>(z), size_t(fin)};
}

// One weighing with a date, in the order SQLite sorts (Fecha, rowid).
struct Pesada {
    qint64 fila;
    qint64 diaDesde;  // substr(Fecha, 1, 10) in the arena
    quint32 diaLargo;
    bool conPeso;
    ValorLeido fecha, peso;  // as stored
    QDate dia;          // as the weights family reads the date, when offered
    qint32 leida = 0;   // its place in the read, the index's order
};

struct Eleccion {
    const Pesada* ultimo = nullptr;
    qint64 pesadas = 0;
    const Pesada* a1 = nullptr;
    const Pesada* a0 = nullptr;
    const Pesada* b1 = nullptr;
    const Pesada* b2 = nullptr;
};

// The picks of the view's look-ups: "last" is the last in (Fecha, rowid)
// order among the weighings with a weight that meet the test, "first" the
// first; days compare as SQLite compares texts (bytewise). The animal's
// last weighing is `ultimo`, the last in the index's order.
Eleccion elegir(const std::vector<Pesada>& serie, const Pesada* ultimo, const ArenaValores& arena,
                const std::optional<std::string>& ajuste)
{
    auto dia = [&](const Pesada& x) { return arena.ver(x.diaDesde, x.diaLargo); };
    Eleccion e;
    e.ultimo = ultimo;
    const Pesada* a1 = nullptr;
    const Pesada* b1 = nullptr;
    const std::string_view corte = ajuste ? std::string_view(*ajuste) : std::string_view();
    for (const Pesada& x : serie) {
        if (!x.conPeso)
            continue;
        ++e.pesadas;
        if (!ajuste)
            continue;
        if (dia(x) <= corte)
            a1 = &x;
        else if (!b1)
            b1 = &x;
    }
    if (a1) {
        e.a1 = a1;
        for (const Pesada& x : serie)
            if (x.conPeso && dia(x) < dia(*a1))
                e.a0 = &x;
    }
    if (b1) {
        e.b1 = b1;
        for (const Pesada& x : serie)
            if (x.conPeso && dia(x) > dia(*b1)) {
                e.b2 = &x;
                break;
            }
    }
    return e;
}

// The adjusted weight before its rounding, as kPesoAjustado works it out:
// the same branch, the same day differences (DiasEntreTextos is DiasEntre's
// own for plain dates) and the same operations in the same order on the
// same doubles. `motor` leaves the row to the expression: a weight stored
// as text, a date the engine reads itself, a division by zero or a figure
// out of range, where the engine's rules for nulls and text take over.
struct PesoCalculado {
    bool motor = false;
    std::optional<double> valor;  // null: the expression's null
};

PesoCalculado calcularPeso(const Eleccion& e, const ValorLeido& ajuste, const ArenaValores& nombres, const ArenaValores& arena)
{
    if (e.pesadas < 2 || ajuste.tipo == kTipoNulo)
        return {};
    const Pesada* x = e.b1;  // the weighing the figure starts from, and the one its slope goes to
    const Pesada* y = e.b2;
    int forma = 3;
    if (e.a1) {
        x = e.a1;
        y = e.b1 ? e.b1 : e.a0;
        forma = e.b1 ? 1 : 2;
    }
    if (!x || !y)
        return {};  // a null operand makes the figure null
    constexpr PesoCalculado motor{true, std::nullopt};
    auto peso = [](const Pesada* p) -> std::optional<double> {
        if (p->peso.tipo == kTipoReal)
            return p->peso.real;
        if (p->peso.tipo == kTipoEntero)
            return double(p->peso.entero);  // bound as a real, as the expression reads it
        return std::nullopt;
    };
    auto fecha = [&](const Pesada* p) -> std::optional<std::string_view> {
        if (p->fecha.tipo != kTipoTexto)
            return std::nullopt;
        return arena.ver(p->fecha.desde, p->fecha.largo);
    };
    const std::optional<double> px = peso(x), py = peso(y);
    const std::optional<std::string_view> fx = fecha(x), fy = fecha(y);
    if (!px || !py || !fx || !fy || ajuste.tipo != kTipoTexto)
        return motor;
    const std::optional<double> d1 = DiasEntreTextos(nombres.ver(ajuste.desde, ajuste.largo), *fx);
    // The second branch goes from the earlier weighing to the later one.
    const std::optional<double> d2 = forma == 2 ? DiasEntreTextos(*fx, *fy) : DiasEntreTextos(*fy, *fx);
    if (!d1 || !d2 || *d2 == 0)
        return motor;
    const double diferencia = forma == 2 ? *px - *py : *py - *px;
    const double producto = diferencia * *d1;
    const double cociente = producto / *d2;
    const double v = *px + cociente;
    if (!std::isfinite(diferencia) || !std::isfinite(producto) || !std::isfinite(cociente) || !std::isfinite(v))
        return motor;
    return {false, v};
}

// Each animal's own cells and adjustment day, as the view worked them out,
// in key order (the read's): the weighings are met in that order.
struct Ficha {
    qint64 animal;
    ValorLeido nombre, sexo, ajuste;
    std::optional<qint64> madre, padre;  // only a stored integer names an animal
};

// The animals of a build, with their texts, found by number.
struct Fichas {
    std::vector<Ficha> filas;
    ArenaValores nombres;  // the animals' texts, kept for the whole build
    // Keys of a flock are dense, so a table by number finds them without a
    // search; sparse keys are searched for.
    std::vector<qint32> porNumero;
    qint64 menor = 0;

    void indexar()
    {
        menor = filas.empty() ? 0 : filas.front().animal;
        if (filas.empty())
            return;
        const qint64 tramo = filas.back().animal - menor;
        if (tramo >= 0 && tramo < qint64(filas.size()) * 4 + 1024) {
            porNumero.assign(size_t(tramo) + 1, -1);
            for (size_t i = filas.size(); i-- > 0;)  // of repeated rows the first, as the search finds
                porNumero[size_t(filas[i].animal - menor)] = qint32(i);
        }
    }

    const Ficha* buscar(qint64 animal) const
    {
        if (!porNumero.empty()) {
            if (animal < menor || animal - menor >= qint64(porNumero.size()))
                return nullptr;
            const qint32 i = porNumero[size_t(animal - menor)];
            return i < 0 ? nullptr : &filas[size_t(i)];
        }
        const auto it = std::lower_bound(filas.cbegin(), filas.cend(), animal,
                                         [](const Ficha& f, qint64 k) { return f.animal < k; });
        return it != filas.cend() && it->animal == animal ? &*it : nullptr;
    }
};

// The setting's day modifier as the view's join builds it, from each of
// its rows' values: the first two at most, enough to tell one from several.
std::vector<ValorLeido> LeerModificadores(db::Connection& c, ArenaValores& texto, const QVariantList& valores)
{
    std::vector<ValorLeido> modificadores;
    db::Statement st = c.prepare(u"SELECT '+' || CAST(? AS INTEGER) || ' days'"_s);
    for (qsizetype i = 0; i < valores.size() && modificadores.size() < 2; ++i) {
        st.bindAll({valores[i]});
        if (st.next())
            modificadores.push_back(texto.leer(st, 0));
        st.reset();
    }
    return modificadores;
}

// The setting's rows as a table to join, one per stored value in their order.
QString FilasDelAjuste(qsizetype filas)
{
    QStringList s;
    for (qsizetype i = 0; i < filas; ++i)
        s << u"SELECT %1 AS n, ? AS Valor"_s.arg(i);
    return u"("_s + s.join(u" UNION ALL "_s) + u")"_s;
}

// The animals in key order. With one setting row or none (the join then
// adds nothing), each distinct birth day is dated once by the engine's
// date() (a flock has a few thousand), which cost more per animal than the
// rest of the read; several rows repeat each animal, as the view's join
// does. With one row per animal the read is the families' own (IDAnimal is
// the rowid), so its births are handed to them.
Fichas LeerFichas(db::Connection& c, std::vector<NacimientoRebano>* nacimientos)
{
    Fichas fichas;
    ArenaValores textoModificador;
    const QVariantList valores = CParametrosVarios::Valores(c, ajustes::finca::EdadAjustePeso);
    const std::vector<ValorLeido> modificadores = LeerModificadores(c, textoModificador, valores);
    const bool porDia = modificadores.size() < 2;
    // Every column read lies in the covering index of the flock's listing
    // columns, read through its term (it drops no row: IDAnimal is the key)
    // instead of the animals' long rows.
    db::Statement st = c.prepare(
        porDia ? u"SELECT IDAnimal, substr(Nacimiento, 1, 10), Nombre, Sexo, IDMadre, IDPadre, Nacimiento "
                 "FROM Animales WHERE typeof(IDAnimal) = 'integer' ORDER BY IDAnimal"_s
               : u"SELECT a.IDAnimal, date(substr(a.Nacimiento, 1, 10), '+' || CAST(e.Valor AS INTEGER) || ' days'), "
                 "a.Nombre, a.Sexo, a.IDMadre, a.IDPadre "
                 "FROM Animales a CROSS JOIN %1 e ORDER BY a.IDAnimal, e.n"_s.arg(FilasDelAjuste(valores.size())));
    if (!porDia)
        st.bindAll(valores);
    std::optional<db::Statement> fechar;
    std::unordered_map<std::string, ValorLeido> ajustes;  // by the birth day's kind and bytes
    std::string clave;
    auto ajusteDe = [&]() -> ValorLeido {
        if (!porDia)
            return fichas.nombres.leer(st, 1);
        const int tipo = TipoDe(st, 1);
        const QByteArrayView b = st.blob(1);
        clave.assign(1, char('0' + tipo));
        clave.append(b.data() ? b.data() : "", size_t(b.size()));
        if (const auto it = ajustes.find(clave); it != ajustes.end())
            return it->second;
        if (!fechar)
            fechar.emplace(c.prepare(u"SELECT date(?, ?)"_s));
        db::Statement& f = *fechar;
        f.rewind();
        f.bindCell(1, st, 1);
        if (modificadores.empty())
            f.bindNull(2);
        else
            textoModificador.ligar(f, 2, modificadores.front());
        if (!f.next())
            throw c.error(kErrorDelMotor, db::StatementKind::Query);
        const ValorLeido v = fichas.nombres.leer(f, 0);
        // Done with at once: left open until the next day, it would be
        // counted busy through the read of the animals in between.
        f.rewind();
        ajustes.emplace(clave, v);
        return v;
    };
    auto pariente = [&](int i) -> std::optional<qint64> {
        if (st.cellType(i) != db::CellType::Integer)
            return std::nullopt;
        return st.int64(i);
    };
    if (nacimientos)
        nacimientos->clear();
    while (st.next()) {
        const ValorLeido ajuste = ajusteDe();
        fichas.filas.push_back({st.int64(0), fichas.nombres.leer(st, 2), fichas.nombres.leer(st, 3),
                                ajuste, pariente(4), pariente(5)});
        if (nacimientos && porDia)
            nacimientos->push_back(NacimientoDeFila(st, {0, 3, 6, 4}));
    }
    fichas.indexar();
    return fichas;
}

// The rows go in many to a statement: each waits in the batch with its
// texts copied into the batch's bytes, which stay as they are until the
// batch is written (the animal's arena is reused before that).
constexpr int kColumnas = 17, kColumnasCalculadas = 9;
using FilaLote = std::array<ValorLeido, kColumnas>;

struct Lote {
    Lote(db::Connection& c, const QString& cabeza, int columnas, const QString& cola)
        : columnas(columnas), insertar(c, cabeza, columnas, db::MultiRowInsert::kMaxRows, cola)
    {
        filas.reserve(size_t(insertar.rowsPerStatement()));
    }
    int columnas;
    std::vector<FilaLote> filas;
    ArenaValores bytes;  // before the statements bound from it, which it outlives
    db::MultiRowInsert insertar;
    void escribir()
    {
        if (filas.empty())
            return;
        insertar.write(filas.size(), [&](db::Statement& ins, int primero, size_t fila) {
            for (int k = 0; k < columnas; ++k)
                bytes.prestar(ins, primero + k, filas[fila][size_t(k)]);
        });
        filas.clear();
        bytes.vaciar();
    }
};

ValorLeido ValorEntero(qint64 n)
{
    ValorLeido v;
    v.tipo = kTipoEntero;
    v.entero = n;
    return v;
}

// The copy's rows, one per animal with weighings. Nearly every row goes with
// its weight worked out (calcularPeso); the rest with its picks, for the
// engine's expression.
class EscrituraAjuste {
public:
    EscrituraAjuste(db::Connection& c, const Fichas& fichas)
        : m_fichas(fichas), m_calculadas(c, kFilasCalculadas, kColumnasCalculadas, kEscribirCalculadas),
          m_conElegidas(c, kFilas, kColumnas, kEscribir)
    {
    }

    // The row of `animal`, from its weighings in (Fecha, rowid) order, their
    // bytes in `arena`; `ultimo` is its last weighing, of the last moment
    // the heavier (the last in the index's order, as sb_UltimoPesaje).
    void guardar(qint64 animal, const std::vector<Pesada>& serie, const Pesada* ultimo, const ArenaValores& arena)
    {
        const Ficha* f = serie.empty() ? nullptr : m_fichas.buscar(animal);
        if (!f)
            return;  // the view's inner join with Animales
        const ArenaValores& nombres = m_fichas.nombres;
        std::optional<std::string> ajuste;
        if (f->ajuste.tipo != kTipoNulo)
            ajuste = std::string(nombres.ver(f->ajuste.desde, f->ajuste.largo));
        const Eleccion e = elegir(serie, ultimo, arena, ajuste);
        const PesoCalculado peso = calcularPeso(e, f->ajuste, nombres, arena);
        Lote& lote = peso.motor ? m_conElegidas : m_calculadas;
        FilaLote& fila = lote.filas.emplace_back();  // every cell null to begin with
        auto copia = [&](const ValorLeido& v, const ArenaValores& de) { return lote.bytes.copiar(de, v); };
        // A weight as a REAL column gives it back: a whole number as a
        // real, so the expression divides as it did over the stored pick.
        // The dates come from a column of the same affinity as they went
        // in: bound as read, they are what it gave back.
        auto pesada = [&](int i, const Pesada* x) {
            if (x) {
                fila[size_t(i)] = copia(x->fecha, arena);
                ValorLeido& peso = fila[size_t(i) + 1] = copia(x->peso, arena);
                if (peso.tipo == kTipoEntero) {
                    peso.tipo = kTipoReal;
                    peso.real = double(peso.entero);
                }
            }
        };
        // A parent's name as the view's left join gives it: null for none.
        auto nombreDe = [&](int i, const std::optional<qint64>& id) {
            if (const Ficha* p = id ? m_fichas.buscar(*id) : nullptr)
                fila[size_t(i)] = copia(p->nombre, nombres);
        };
        fila[0] = ValorEntero(animal);
        fila[1] = copia(f->nombre, nombres);
        nombreDe(2, f->madre);
        nombreDe(3, f->padre);
        fila[4] = copia(f->sexo, nombres);
        fila[5] = copia(f->ajuste, nombres);
        if (peso.motor) {
            fila[6] = ValorEntero(e.pesadas);
            pesada(7, e.ultimo);
            pesada(9, e.a1);
            pesada(11, e.a0);
            pesada(13, e.b1);
            pesada(15, e.b2);
        } else {
            pesada(6, e.ultimo);
            if (peso.valor) {
                fila[8].tipo = kTipoReal;
                fila[8].real = *peso.valor;
            }
        }
        if (lote.filas.size() == size_t(lote.insertar.rowsPerStatement()))
            lote.escribir();
    }

    // The rows still waiting in a batch.
    void terminar()
    {
        m_calculadas.escribir();
        m_conElegidas.escribir();
    }

private:
    const Fichas& m_fichas;
    Lote m_calculadas;
    Lote m_conElegidas;
};

// One animal's weighings as the read meets them, in (Fecha) order, with
// the rank of each date, so that weighings sharing a date go back to entry
// order when the series closes.
struct SerieAnimal {
    std::vector<Pesada> pesadas;
    std::vector<int> grupos;  // per weighing, the rank of its date in the series
    bool empates = false;
    ArenaValores arena;
    std::vector<size_t> orden;  // kept from one animal to the next, as their buffers
    std::vector<Pesada> ordenada;

    void empezar()
    {
        pesadas.clear();
        grupos.clear();
        arena.vaciar();
        empates = false;
    }

    // The date as SQLite compares it: numbers by value, texts bytewise.
    static std::optional<double> numeroDe(const ValorLeido& v)
    {
        if (v.tipo == kTipoEntero)
            return double(v.entero);
        if (v.tipo == kTipoReal)
            return v.real;
        return std::nullopt;
    }

    // Ranks a weighing's date (stored in the arena already) against the
    // one before it.
    void anotarFecha(const ValorLeido& fecha)
    {
        const std::optional<double> n = numeroDe(fecha);
        bool igual = false;
        if (!pesadas.empty()) {
            const ValorLeido& previa = pesadas.back().fecha;
            igual = n == numeroDe(previa) &&
                    (n || arena.ver(previa.desde, previa.largo) == arena.ver(fecha.desde, fecha.largo));
        }
        empates = empates || igual;
        grupos.push_back(pesadas.empty() ? 0 : grupos.back() + (igual ? 0 : 1));
    }

    // Weighings sharing a date, by entry. Returns where the weighing read
    // last (the last in the index's order) went.
    size_t ordenarEmpates()
    {
        const qint64 ultima = pesadas.back().fila;
        if (!empates)
            return pesadas.size() - 1;
        orden.resize(pesadas.size());
        std::iota(orden.begin(), orden.end(), size_t(0));
        std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) {
            return grupos[a] != grupos[b] ? grupos[a] < grupos[b] : pesadas[a].fila < pesadas[b].fila;
        });
        ordenada.clear();
        size_t donde = 0;
        for (size_t i : orden) {
            if (pesadas[i].fila == ultima)
                donde = ordenada.size();
            ordenada.push_back(pesadas[i]);
        }
        pesadas.swap(ordenada);
        return donde;
    }
};

// The weights family's series of one animal: by day and then entry where
// two weighings share a day. A stored date's ties share a day too, and the
// sort by day and entry orders them whatever their order.
void OfrecerSerie(std::vector<SeriePesadas>& pesadas, qint64 animal, const std::vector<Pesada>& serie)
{
    std::vector<PesadaSerie>& s = pesadas.emplace_back(qint32(animal), std::vector<PesadaSerie>()).second;
    s.reserve(serie.size());
    for (const Pesada& x : serie)
        s.push_back({x.dia,
                     x.peso.tipo == kTipoNulo      ? std::nullopt
                     : x.peso.tipo == kTipoEntero ? std::optional(double(x.peso.entero))
                                                     : std::optional(x.peso.real),
                     x.fila, x.leida});
    OrdenarDiasDeSerie(s);
}

// Reads every weighing with a date, animal by animal, and hands each
// animal's series to the writer; the series are offered to the weights
// family too while each row reads as it would read them.
void LeerPesadas(db::Connection& c, EscrituraAjuste& escritura, std::vector<SeriePesadas>* pesadas)
{
    // In the covering index's order (IDAnimal, Fecha, Peso, rowid): no sort
    // in the statement; weighings sharing a date go back to entry order on
    // close, the one read last staying the animal's last weighing.
    // The weighings without an animal come first; the view lists none, and
    // the weights family reads them apart.
    db::Statement st = c.prepare(u"SELECT IDAnimal, rowid, Fecha, Peso FROM Pesajes "
                                 "WHERE Fecha IS NOT NULL ORDER BY IDAnimal, Fecha, Peso, rowid"_s);
    if (pesadas)
        pesadas->clear();
    bool ofrecer = pesadas != nullptr;
    auto noOfrecer = [&] {
        ofrecer = false;
        pesadas->clear();
        pesadas->shrink_to_fit();
    };
    SerieAnimal serie;
    std::optional<qint64> actual;
    auto cerrar = [&] {
        const size_t ultima = serie.ordenarEmpates();
        escritura.guardar(*actual, serie.pesadas, &serie.pesadas[ultima], serie.arena);
        if (ofrecer)
            OfrecerSerie(*pesadas, *actual, serie.pesadas);
    };
    while (st.next()) {
        const db::CellView celdaAnimal = st.view(0);
        const int tipoAnimal = TipoDe(celdaAnimal.type);
        if (tipoAnimal == kTipoNulo) {
            if (ofrecer)
                noOfrecer();
            continue;
        }
        // As the engine reads a stored value as a 64-bit number.
        const qint64 animal = tipoAnimal == kTipoEntero ? celdaAnimal.integer : st.int64(0);
        if (actual != animal) {
            if (actual)
                cerrar();
            serie.empezar();
            actual = animal;
        }
        ArenaValores& arena = serie.arena;
        const ValorLeido fecha = arena.leer(st, 2);
        // A text's or blob's day is the start of its bytes, kept already.
        const std::string_view dia = diaDe(st, 2, fecha.tipo);
        const bool prefijo = fecha.tipo == kTipoTexto || fecha.tipo == kTipoBlob;
        const qint64 diaDesde = prefijo ? fecha.desde : arena.poner(dia.data(), dia.size());
        serie.anotarFecha(fecha);
        const ValorLeido peso = arena.leer(st, 3);
        serie.pesadas.push_back({st.int64(1), diaDesde, quint32(dia.size()), peso.tipo != kTipoNulo, fecha, peso,
                                 QDate(), qint32(serie.pesadas.size())});
        if (ofrecer) {
            // As the weights family reads a row: the day of a stored text
            // (or blob), the weight as a number.
            Pesada& x = serie.pesadas.back();
            if (tipoAnimal != kTipoEntero || animal != qint32(animal) || !prefijo ||
                x.peso.tipo == kTipoTexto || x.peso.tipo == kTipoBlob) {
                noOfrecer();
            } else {
                const std::string_view b = arena.ver(fecha.desde, fecha.largo);
                x.dia = db::diaIso(b.data(), int(b.size())).value_or(QDate());
            }
        }
    }
    if (actual)
        cerrar();
}

void RegistrarCeldaCalculada(db::Connection& c)
{
    db::defineOnce(c, "listados.celdaCalculadaAjuste", [conexion = c.id()](db::FunctionSet& f) {
        f.define(u"CeldaCalculadaAjuste"_s, 3, [conexion](const db::FunctionArgs& args, db::FunctionResult& r) {
            celdaCalculada(conexion, args, r);
        });
    });
}

}  // namespace

void PrepararPesosAjustados(const std::shared_ptr<db::Connection>& conexion, std::vector<SeriePesadas>* pesadas,
                             std::vector<NacimientoRebano>* nacimientos)
{
    db::Connection& c = *conexion;
    c.execute(kTabla);
    // The view's functions, before anything reads it.
    PrepararCopia(c);
    RegistrarCeldaCalculada(c);
    c.execute(kVista);
    const Fichas fichas = LeerFichas(c, nacimientos);
    TerminarLecturas(c, u"PesajesAjuste"_s);
    db::Transaction t(conexion);
    c.execute(u"DELETE FROM temp.PesajesAjuste"_s);
    EscrituraAjuste escritura(c, fichas);
    LeerPesadas(c, escritura, pesadas);
    escritura.terminar();
    t.commit();
}

bool TablaPesosAjustados(const std::shared_ptr<db::Connection>& c)
{
    std::vector<SeriePesadas> pesadas;
    // The cells want each animal's birth, sex and dam alone: the whole rows
    // (names and all) are left unread.
    std::vector<NacimientoRebano> nacimientos;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s,
                        [&] { PrepararPesosAjustados(c, &pesadas, &nacimientos); }))
        return false;
    std::optional<NacimientosOfrecidos> oferta;
    if (!nacimientos.empty())
        oferta.emplace(*c, std::move(nacimientos));
    // The cells are judged at the run's period, read once by its start
    // step; left there, the build goes no further.
    EmpezarCorridaCalculo();
    const std::optional<PeriodoCalculo> periodo = PeriodoCorridaListado(*c);
    if (!periodo)
        return false;
    std::unique_ptr<CalculoEnCopia> calculo;
    if (!AtraparErrores(u"GenerarTabla"_s, u"basListados"_s,
                        [&] { calculo = std::make_unique<CalculoEnCopia>(*c, *periodo); })
         || !calculo)
        return false;
    // The computed cells take the weighings read above: nothing writes
    // Pesajes in between.
    if (!pesadas.empty())
        calculo->columnas.TomarPesadas(std::move(pesadas));
    struct Instalado {
        explicit Instalado(CalculoEnCopia* k) { g_calculo = k; }
        ~Instalado() { g_calculo = nullptr; }
    } instalado(calculo.get());
    QStringList hechas;
    for (const char16_t* nombre : kCalculadas)
        hechas << QString::fromUtf16(nombre);
    // The copy makes a cell of each of the view's thirteen columns, and the
    // relative value's argument, the adjusted weight's cell, just before
    // the relative value's own: the page takes them, not the table read back.
    std::vector<int> deColumna(13);
    std::iota(deColumna.begin(), deColumna.end(), 0);
    deColumna.back() = 13;
    return CopiarConCeldasEnMemoria(c, 14, deColumna, [&] {
        return GeneraTabla(c, QString::fromLatin1(kVistaPesosAjustados), hechas);
    });
}

}  // namespace basListados::genetica
