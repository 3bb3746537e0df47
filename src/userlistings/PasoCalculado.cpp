#include "userlistings/PasoCalculado.h"

#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/db/Cell.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "listings/columns/ContadorOcurrencias.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/genetics/ValorRelativo.h"
#include "userlistings/FormatoColumnas.h"
#include "userlistings/NombresCalculados.h"
#include "userlistings/calculo/DatosPaso.h"

#include <QHash>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kCalculado = u"Calculado"_s;

bool esMarcador(const QString& v)
{
    return v == u"Cal" || v == u"Cal." || v == u"Calc" || v == u"Calc." || v == u"Calcular";
}

// Blank: nothing but blanks, as the runtime's Trim leaves it empty (a tab or
// a no-break space is text). Most cells start with something else, and are
// told by their first character.
bool enBlanco(const std::optional<QString>& v)
{
    return !v || v->isEmpty() ||
           (v->front() == u' ' && std::all_of(v->cbegin(), v->cend(), [](QChar ch) { return ch == u' '; }));
}

// The listing table's own name as the file spells it; empty when it has none.
QString tablaReal(db::Connection& c, const QString& tabla)
{
    return c.scalar(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s, {tabla})
        .toString();
}

// The name the table's row key answers to: the first of the engine's
// three that no column of the table takes.
QString claveDeFila(db::Connection& c, const QString& tabla)
{
    const QStringList propias = c.columnNames(tabla);
    for (const QString& k : {u"rowid"_s, u"_rowid_"_s, u"oid"_s})
        if (!propias.contains(k, Qt::CaseInsensitive))
            return k;
    return {};
}

// Whether a text written to a column of that declared type is kept as it
// was written: TEXT or no affinity (SQLite's rules, in their order).
bool guardaElTexto(const QString& declarado)
{
    const QByteArray t = declarado.toUtf8().toUpper();
    if (t.contains("INT"))
        return false;
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return true;
    return t.isEmpty() || t.contains("BLOB");
}

calculo::Periodo leerPeriodo(db::Connection& c)
{
    calculo::Periodo p{Reloj::Hoy(), QDate(2000, 1, 1), Reloj::Hoy()};
    db::Statement st = c.prepare(u"SELECT Proyeccion, Inicial, Final FROM FechasListados LIMIT 1"_s);
    const bool fila = st.next();
    p.sinFila = !fila;
    if (fila && !st.value(0).isNull()) {
        p.proyeccion = st.value(0).toDate();
        if (!st.value(1).isNull())
            p.inicial = st.value(1).toDate();
        if (!st.value(2).isNull())
            p.final = st.value(2).toDate();
    }
    return p;
}

// The row as the walk leaves it, for the computations that read or write
// other cells of their row.
struct FilaEnCurso : basListados::FilaCalculo {
    const QHash<QString, int>* exactos = nullptr;
    const QHash<QString, int>* indices = nullptr;  // lower case, for the shared calculators' reads
    std::vector<std::optional<QString>> celdas;
    std::optional<qint32> id;

    // Each name asked once resolved: the shared calculators ask for their
    // row's cells by names the table often lacks, once per row.
    mutable QHash<QString, int> resueltos;
    int indice(const QString& nombre) const
    {
        if (const auto r = resueltos.constFind(nombre); r != resueltos.cend())
            return *r;
        const auto it = exactos->constFind(nombre);
        const int i = it != exactos->cend() ? *it : indices->value(nombre.toLower(), -1);
        resueltos.insert(nombre, i);
        return i;
    }
    std::optional<qint32> animal() const override { return id; }
    std::optional<QString> celda(const QString& nombre) const override
    {
        const int i = indice(nombre);
        return i < 0 ? std::nullopt : celdas[size_t(i)];
    }
    bool tieneCelda(const QString& nombre) const override { return indice(nombre) >= 0; }
    bool escribir(const QString& nombre, const QString& valor) override
    {
        const int i = indice(nombre);
        if (i < 1)
            return false;
        celdas[size_t(i)] = valor;
        return true;
    }
};

// The rows as read, held compactly until their turn: a state per cell and
// only the texts of cells that are neither Null nor waiting for their value
// (most cells wait). The walk fills one row's cells at a time and frees its
// values once the row is written, where every row's cells of every column
// stayed held to the end.
struct FilasLeidas {
    enum Estado : unsigned char { kNula, kEspera, kTexto };
    struct Fila {
        qint64 rowid;
        std::optional<qint32> animal;
    };
    QStringList nombres;
    std::vector<Fila> filas;
    std::vector<db::Cell> primeras;      // the first column is never worked out: written back as stored
    std::vector<unsigned char> estados;  // filas.size() x nombres.size()
    std::vector<QString> leidos;         // the kTexto cells, in walk order
    QList<qint64> animales;
    // The totals can be gathered from the rows as written when every cell
    // written as a text is kept as such (the first column is written back
    // as the value it was) and the rows come in their keys' order.
    bool paraTotales = true;

    // Where the walk is: the next row's first state and text.
    const unsigned char* estado = nullptr;
    std::vector<QString>::iterator leido;
    void empezar()
    {
        estado = estados.data();
        leido = leidos.begin();
    }
    // The next row's cells into `fila`, as they were read.
    void llenar(size_t k, FilaEnCurso& fila)
    {
        for (std::optional<QString>& v : fila.celdas) {
            if (*estado == kNula)
                v.reset();
            else if (*estado == kEspera)
                v = kCalculado;
            else
                v = std::move(*leido++);
            ++estado;
        }
        fila.id = filas[k].animal;
    }
};

// The rows `sql` gives, for the table whose columns `propias` names: read
// from the table, each row comes after its key; from a select (`numeradas`),
// its rows are numbered as appending them to the empty table would, and the
// columns of `esperan` are not in it (they wait in every row).
FilasLeidas leerFilas(db::Connection& c, const db::Statement& propias, const QString& sql, bool numeradas,
                      const QStringList& esperan, const QString& nombreTabla)
{
    FilasLeidas r;
    const int columnas = propias.columnCount();
    std::vector<bool> leida(size_t(columnas), true);  // false: waits in every row, not in the select
    int leidas = 0;
    for (int i = 0; i < columnas; ++i) {
        r.nombres << propias.columnName(i);
        if (i > 0 && !guardaElTexto(propias.declaredType(i)))
            r.paraTotales = false;
        leida[size_t(i)] = i == 0 || !esperan.contains(r.nombres.back());
        leidas += leida[size_t(i)];
    }
    const int primera = numeradas ? 0 : 1;
    db::Statement st = c.prepare(sql);
    if (st.columnCount() - primera != leidas || (numeradas && columnas < 2))
        throw db::makeError(db::err::kInvalidObject, nombreTabla);  // rows that are not the table's
    while (st.next()) {
        FilasLeidas::Fila f{numeradas ? qint64(r.filas.size()) + 1 : st.int64(0), std::nullopt};
        if (!r.filas.empty() && f.rowid <= r.filas.back().rowid)
            r.paraTotales = false;
        for (int j = 0, i = primera; j < columnas; ++j) {
            if (!leida[size_t(j)]) {
                r.estados.push_back(FilasLeidas::kEspera);
                continue;
            }
            const int col = i++;
            if (j == 0)
                r.primeras.push_back(st.cell(col));  // before the text read converts it
            const QByteArrayView t = st.utf8(col);
            if (!t.data()) {
                r.estados.push_back(FilasLeidas::kNula);
                continue;
            }
            // Most cells wait for their value, a plain ASCII text: told
            // first, without looking at each of its bytes.
            const bool espera = std::string_view(t.data(), size_t(t.size())) == std::string_view("Calculado");
            if (espera) {
                r.estados.push_back(FilasLeidas::kEspera);
            } else {
                r.estados.push_back(FilasLeidas::kTexto);
                r.leidos.push_back(QString::fromUtf8(t));
            }
            if (j == 0) {
                bool ok = false;
                const qint32 id =
                    (r.estados.back() == FilasLeidas::kEspera ? kCalculado : r.leidos.back()).trimmed().toInt(&ok);
                if (ok)
                    f.animal = id;
            }
        }
        if (f.animal)
            r.animales << *f.animal;
        r.filas.push_back(f);
    }
    return r;
}

// Each column's rule, resolved once, and the columns by name.
struct Reglas {
    std::vector<const NombreCalculado*> calculados;
    std::vector<int> comunes;
    QHash<QString, int> exactos, indices;
};

Reglas resolverReglas(const QStringList& nombres)
{
    const int n = int(nombres.size());
    Reglas r;
    r.calculados.assign(size_t(n), nullptr);
    r.comunes.assign(size_t(n), 0);
    for (int i = 1; i < n; ++i) {
        const NombreCalculado* regla = BuscarNombreCalculado(nombres.at(i));
        r.calculados[size_t(i)] = regla;
        if (regla && regla->familia == Familia::Comun)
            r.comunes[size_t(i)] = basListados::NumeroColumnaCalculada(QString::fromUtf16(regla->comun));
        r.exactos.insert(nombres.at(i), i);
        r.indices.insert(nombres.at(i).toLower(), i);
    }
    return r;
}

// The cells of a row as the pass leaves them, left to right: a blank
// becomes "-", a marker is logged, a stored value takes its column's
// display form, and a waiting cell its rule's value ("-" without one).
class Valoracion {
public:
    Valoracion(const QStringList& nombres, const Reglas& reglas, calculo::DatosPaso& datos)
        : m_nombres(nombres), m_reglas(reglas), m_datos(datos), m_mostrados(size_t(nombres.size())),
          m_puedeFallar(reglas.exactos.contains(u"Valor"_s) || reglas.exactos.contains(u"Sexo"_s) ||
                        reglas.exactos.contains(u"sexo"_s) || reglas.exactos.contains(u"Presente"_s) ||
                        reglas.exactos.contains(u"Activo"_s) || reglas.exactos.contains(u"Es pajilla (Si/No)"_s) ||
                        std::any_of(reglas.comunes.cbegin(), reglas.comunes.cend(), [](int n) { return n != 0; }))
    {
    }

    void valorar(FilaEnCurso& fila)
    {
        // Only a row whose rules can fail keeps its cells as read, for a
        // pass left at one of them.
        if (m_puedeFallar)
            m_original = fila.celdas;
        m_datos.nuevaFila();
        for (int i = 1; i < int(m_nombres.size()); ++i) {
            std::optional<QString>& v = fila.celdas[size_t(i)];
            const QString& nombre = m_nombres.at(i);
            // Most cells wait for their value: those go straight to their rule.
            const bool calculado = v && *v == kCalculado;
            if (!calculado && enBlanco(v)) {
                v = calculo::kGuion;
            } else if (!calculado && esMarcador(*v)) {
                ControlErrores::ManejoErrores(ControlErrores::Err::Registro,
                                              u"Pendiente implementar la función"_s + nombre +
                                                  u" en el listado personalizado"_s,
                                              u"Calcular"_s, u"basListados"_s, 0);
            } else if (!calculado) {
                const Mostrado& m = mostrado(i, *v);
                if (m.desborde) {
                    // Beyond a 16-bit whole number: an overflow for the
                    // handler; going on takes the test's first branch.
                    const auto preguntar = [] {
                        return ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                            ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s, u"Calcular"_s,
                            u"basListados"_s, 0));
                    };
                    ControlErrores::Accion a = preguntar();
                    while (a == ControlErrores::Accion::Reintentar)
                        a = preguntar();
                    if (a == ControlErrores::Accion::Salir) {
                        m_terminado = true;
                        m_leida = m_original;
                        return;
                    }
                    v = *m.desborde;
                } else if (m.forma) {
                    v = *m.forma;
                }
            } else {
                const NombreCalculado* regla = m_reglas.calculados[size_t(i)];
                std::optional<QString> valor;
                for (;;) {
                    m_datos.fallo.reset();
                    try {
                        valor = regla ? m_datos.calcular(*regla, m_reglas.comunes[size_t(i)], fila) : std::nullopt;
                    } catch (const basListados::FinCalculo&) {
                        // The coded listings' calculators ask the handler
                        // themselves: leaving there leaves this pass too.
                        m_terminado = true;
                        m_leida = m_original;
                        return;
                    }
                    if (!m_datos.fallo)
                        break;
                    // A failed computation goes to the central handler: retry
                    // computes the cell again, going on leaves it without a
                    // value, leaving ends the pass.
                    const auto a = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                        m_datos.fallo->numero, m_datos.fallo->descripcion, u"Calcular"_s, u"basListados"_s, 0));
                    if (a == ControlErrores::Accion::Reintentar)
                        continue;
                    if (a == ControlErrores::Accion::Salir) {
                        m_terminado = true;
                        m_leida = m_original;
                        return;
                    }
                    break;
                }
                v = valor.value_or(calculo::kGuion);
            }
        }
    }

    // The handler said to leave the pass at a cell.
    bool terminado() const { return m_terminado; }
    // The cells of the row the pass was left in, as they were read.
    std::vector<std::optional<QString>>& comoSeLeyo() { return m_leida; }

private:
    // A stored column's display form, kept for the value it was worked out
    // for: the rows of a column mostly repeat one value ("-", a sex), and
    // the form hangs on the name and the value alone.
    struct Mostrado {
        bool hecho = false;
        QString valor;
        std::optional<QString> forma;
        std::optional<QString> desborde;  // the first branch, for a value beyond 16 bits
    };
    const Mostrado& mostrado(int i, const QString& v)
    {
        Mostrado& m = m_mostrados[size_t(i)];
        if (!m.hecho || m.valor != v) {
            m.hecho = true;
            m.valor = v;
            m.forma = FormatearColumna(m_nombres.at(i), v);
            m.desborde = PrimeraRamaSiDesborda(m_nombres.at(i), v);
        }
        return m;
    }

    const QStringList& m_nombres;
    const Reglas& m_reglas;
    calculo::DatosPaso& m_datos;
    std::vector<Mostrado> m_mostrados;
    // A rule that reports a failure (the value by age, a two-way column's
    // overflow, a coded listing's calculator).
    bool m_puedeFallar = false;
    bool m_terminado = false;
    std::vector<std::optional<QString>> m_original, m_leida;
};

// The table emptied and its rows appended again, each under its own key:
// fresh pages filled in order, where rewriting each row in place reshaped
// the pages it shrank. One write per row, each text bound in the file's own
// encoding with no variant per cell.
class Escritura {
public:
    Escritura(db::Connection& c, const QString& citada, const QString& clave, const QStringList& nombres)
        : m_ligadas(size_t(nombres.size()))
    {
        QStringList columnas{clave}, marcas{u"?"_s};
        for (const QString& nombre : nombres) {
            columnas << db::quoteIdentifier(nombre);
            marcas << u"?"_s;
        }
        m_ins = c.prepare(
            u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(citada, columnas.join(u", "_s), marcas.join(u", "_s)));
    }

    // The row under `rowid`, its first cell as stored; its cells handed to
    // the totals as written, when gathered.
    void escribir(const FilaEnCurso& fila, qint64 rowid, const db::Cell& primera,
                  basListados::TotalesDeLectura* totales)
    {
        // A column mostly repeats one value from row to row ("-", a sex):
        // a cell the row before bound already stays bound, the engine's copy
        // of its text kept, where binding it again copied it again.
        m_ins.rewind();
        for (int i = 1; i < int(fila.celdas.size()); ++i) {
            const std::optional<QString>& v = fila.celdas[size_t(i)];
            Ligada& l = m_ligadas[size_t(i)];
            if (!l.hecha || l.valor != v) {
                if (v)
                    m_ins.bindUtf8(i + 2, aUtf8(*v, l.utf8));
                else
                    m_ins.bindNull(i + 2);
                l.valor = v;
                l.hecha = true;
            }
            if (totales) {
                if (l.valor)
                    totales->texto(i, l.utf8);
                else
                    totales->nulo(i);
            }
        }
        m_ins.bindInt64(1, rowid);
        m_ins.bind(2, primera);
        m_ins.run();
        // As stored: bound as the value it was read.
        if (totales) {
            if (primera.isNull())
                totales->nulo(0);
            else
                totales->texto(0, primera.utf8());
        }
    }

private:
    // What a column's parameter holds: its value and that value's bytes.
    struct Ligada {
        bool hecha = false;
        std::optional<QString> valor;
        QByteArray utf8;
    };

    // `v` into `a`, UTF-8. Most cells are ASCII: their bytes are their
    // characters. Any other text goes through the encoder from its start.
    QByteArrayView aUtf8(const QString& v, QByteArray& a)
    {
        const qsizetype largo = v.size();
        a.resize(largo * 3);  // its room kept from row to row
        char* const desde = a.data();
        const QChar* d = v.constData();
        for (qsizetype k = 0; k < largo; ++k) {
            const char16_t u = d[k].unicode();
            if (u >= 0x80) {
                a.resize(m_utf8.appendToBuffer(desde, v) - desde);
                return a;
            }
            desde[k] = char(u);
        }
        a.resize(largo);
        return a;
    }

    db::Statement m_ins;
    std::vector<Ligada> m_ligadas;  // by column
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace

std::optional<QString> CeldaGuardada(const QString& nombre, const std::optional<QString>& valor)
{
    if (enBlanco(valor))
        return calculo::kGuion;
    if (esMarcador(*valor) || *valor == kCalculado)
        return std::nullopt;
    return FormatearColumna(nombre, *valor).value_or(*valor);
}

void PasoCalculado::Calcular(db::Connection& c, const QString& tabla) { calcular(c, tabla, nullptr, {}); }

void PasoCalculado::CalcularFilas(db::Connection& c, const QString& tabla, const QString& filas,
                                  const QStringList& esperan)
{
    calcular(c, tabla, &filas, esperan);
}

void PasoCalculado::calcular(db::Connection& c, const QString& tabla, const QString* desde, const QStringList& esperan)
{
    const bool medir = basListados::MidiendoCalculo();
    if (medir)
        basListados::MedidasUltimoCalculo() = {};
    const auto inicio = basListados::medidas::Reloj::now();
    basListados::medidas::ContadorFilas contador(c);
    m_totales.reset();

    const QString nombreTabla = tablaReal(c, tabla);
    if (nombreTabla.isEmpty()) {
        if (desde)
            throw db::makeError(db::err::kInvalidObject, tabla);  // nowhere to write the rows
        return;  // nothing built: nothing to finish
    }
    const QString citada = db::quoteIdentifier(nombreTabla);
    const QString clave = claveDeFila(c, nombreTabla);
    if (clave.isEmpty())
        throw db::makeError(db::err::kInvalidObject, nombreTabla);  // no row key to write each row back under
    // The names and declared types are the table's, whichever statement
    // gives the rows.
    db::Statement propias = c.prepare(u"SELECT * FROM %1"_s.arg(citada));
    const calculo::Periodo periodo = leerPeriodo(c);
    // Each pass numbers its counted rows from 1 and adds each margin once.
    basListados::VaciarContadorOcurrencias();
    basListados::VaciarMargenPorEdad();

    FilasLeidas leidas = leerFilas(c, propias, desde ? *desde : u"SELECT %1, * FROM %2"_s.arg(clave, citada),
                                   desde != nullptr, esperan, nombreTabla);
    if (medir)
        basListados::MedidasUltimoCalculo().tablaNs = basListados::medidas::ns(inicio);
    if (leidas.filas.empty() || leidas.nombres.size() < 2)
        return;

    // Over a large flock the pass touches more pages than a connection's
    // cache holds, many of them more than once (the families read the same
    // animals' rows and event tables).
    db::LargerCache cache(c);
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    calculo::DatosPaso datos(c, periodo, leidas.animales);
    const Reglas reglas = resolverReglas(leidas.nombres);
    datos.prever(reglas.calculados);

    FilaEnCurso fila;
    fila.exactos = &reglas.exactos;
    fila.indices = &reglas.indices;
    fila.celdas.resize(size_t(leidas.nombres.size()));
    Valoracion valoracion(leidas.nombres, reglas, datos);
    Escritura escritura(c, citada, clave, leidas.nombres);
    std::unique_ptr<basListados::TotalesDeLectura> totales;
    if (leidas.paraTotales)
        totales = std::make_unique<basListados::TotalesDeLectura>(propias, leidas.filas.size());
    c.execute(u"DELETE FROM %1"_s.arg(citada));
    std::int64_t escrituraNs = 0;
    leidas.empezar();
    for (size_t k = 0; k < leidas.filas.size(); ++k) {
        leidas.llenar(k, fila);
        // Once the pass is left, this row and the later ones stay as built.
        if (!valoracion.terminado()) {
            valoracion.valorar(fila);
            if (valoracion.terminado())
                fila.celdas = std::move(valoracion.comoSeLeyo());
        }
        const auto escribe = medir ? basListados::medidas::Reloj::now() : basListados::medidas::Reloj::time_point{};
        escritura.escribir(fila, leidas.filas[k].rowid, leidas.primeras[k], totales.get());
        if (medir)
            escrituraNs += basListados::medidas::ns(escribe);
    }

    // The relative value of each female against her age group's mean
    // margin, from the margins this pass added; without the margin or the
    // age there is nothing to compare.
    if (reglas.exactos.contains(u"ValorRelativoVaca"_s)) {
        if (reglas.exactos.contains(u"MargenVaca"_s) && reglas.exactos.contains(u"Edad"_s)
            && nombreTabla == u"Personalizado") {
            basListados::CalcularValorRelativo(c);
            totales.reset();  // rows changed after they were written
        }
    }
    t.commit();
    m_totales = std::move(totales);
    datos.publicarMedidas();
    if (medir) {
        basListados::MedidasUltimoCalculo().escrituraNs = escrituraNs;
        basListados::MedidasUltimoCalculo().totalNs = basListados::medidas::ns(inicio);
    }
}

}  // namespace personalizado
