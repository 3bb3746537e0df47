#include "userlistings/PasoCalculado.h"

#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "listings/ContadorOcurrencias.h"
#include "listings/MedidasCalculo.h"
#include "listings/MotorCalculo.h"
#include "listings/ValorRelativo.h"
#include "userlistings/FormatoColumnas.h"
#include "userlistings/NombresCalculados.h"
#include "userlistings/calculo/DatosPaso.h"

#include <QHash>
#include <QStringEncoder>
#include <QStringList>

#include <sqlite3.h>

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

// Blank: all white space. Most cells start with something else, and are
// told by their first character without trimming every stored cell.
bool enBlanco(const std::optional<QString>& v)
{
    return !v || v->isEmpty() || (v->front().isSpace() && QStringView(*v).trimmed().isEmpty());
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
bool guardaElTexto(const char* declarado)
{
    const QByteArray t = QByteArray(declarado).toUpper();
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
    if (st.next() && !st.value(0).isNull()) {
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
    bool escribir(const QString& nombre, const QString& valor) override
    {
        const int i = indice(nombre);
        if (i < 1)
            return false;
        celdas[size_t(i)] = valor;
        return true;
    }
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
    basListados::medidas::ContadorFilas contador(c.handle());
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

    // The rows as read, held compactly until their turn: a state per cell
    // and only the texts of cells that are neither Null nor waiting for
    // their value (most cells wait). The walk fills one row's cells at a
    // time and frees its values once the row is written, where every row's
    // cells of every column stayed held to the end.
    enum Estado : unsigned char { kNula, kEspera, kTexto };
    struct Fila {
        qint64 rowid;
        std::optional<qint32> animal;
    };
    // The first column is never worked out: written back as stored.
    struct LiberaValor {
        void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
    };
    std::vector<std::unique_ptr<sqlite3_value, LiberaValor>> primeras;
    QStringList nombres;
    std::vector<Fila> filas;
    std::vector<unsigned char> estados;  // filas.size() x nombres.size()
    std::vector<QString> leidos;         // the kTexto cells, in walk order
    QList<qint64> animales;
    // The totals can be gathered from the rows as written when every cell
    // written as a text is kept as such (the first column is written back
    // as the value it was) and the rows come in their keys' order.
    bool paraTotales = true;
    {
        const int columnas = sqlite3_column_count(propias.raw());
        std::vector<bool> leida(size_t(columnas), true);  // false: waits in every row, not in the select
        int leidas = 0;
        for (int i = 0; i < columnas; ++i) {
            nombres << QString::fromUtf8(sqlite3_column_name(propias.raw(), i));
            if (i > 0 && !guardaElTexto(sqlite3_column_decltype(propias.raw(), i)))
                paraTotales = false;
            leida[size_t(i)] = i == 0 || !esperan.contains(nombres.back());
            leidas += leida[size_t(i)];
        }
        // Read from the table, each row comes after its key; from a select,
        // its rows are numbered as appending them to the empty table would.
        const int primera = desde ? 0 : 1;
        db::Statement st = c.prepare(desde ? *desde : u"SELECT %1, * FROM %2"_s.arg(clave, citada));
        sqlite3_stmt* raw = st.raw();
        const int n = sqlite3_column_count(raw);
        if (n - primera != leidas || (desde && columnas < 2))
            throw db::makeError(db::err::kInvalidObject, nombreTabla);  // rows that are not the table's
        while (st.next()) {
            Fila f{desde ? qint64(filas.size()) + 1 : sqlite3_column_int64(raw, 0), std::nullopt};
            if (!filas.empty() && f.rowid <= filas.back().rowid)
                paraTotales = false;
            for (int j = 0, i = primera; j < columnas; ++j) {
                if (!leida[size_t(j)]) {
                    estados.push_back(kEspera);
                    continue;
                }
                // One call into the statement per cell, its value read from there.
                sqlite3_value* celda = sqlite3_column_value(raw, i++);
                if (j == 0) {
                    primeras.emplace_back(sqlite3_value_dup(celda));  // before the text read converts it
                    if (!primeras.back())
                        throw db::errorFromHandle(c.handle(), SQLITE_NOMEM, db::StatementKind::Query);
                }
                const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(celda));
                if (!t) {
                    estados.push_back(kNula);
                    continue;
                }
                const int bytes = sqlite3_value_bytes(celda);
                // Most cells wait for their value, a plain ASCII text: told
                // first, without looking at each of its bytes.
                const bool espera = std::string_view(t, size_t(bytes)) == std::string_view("Calculado");
                if (espera) {
                    estados.push_back(kEspera);
                } else {
                    estados.push_back(kTexto);
                    leidos.push_back(QString::fromUtf8(t, bytes));
                }
                if (j == 0) {
                    bool ok = false;
                    const qint32 id = (estados.back() == kEspera ? kCalculado : leidos.back()).trimmed().toInt(&ok);
                    if (ok)
                        f.animal = id;
                }
            }
            if (f.animal)
                animales << *f.animal;
            filas.push_back(f);
        }
    }
    if (medir)
        basListados::MedidasUltimoCalculo().tablaNs = basListados::medidas::ns(inicio);
    if (filas.empty() || nombres.size() < 2)
        return;

    // Over a large flock the pass touches more pages than a connection's
    // cache holds, many of them more than once (the families read the same
    // animals' rows and event tables).
    db::LargerCache cache(c);
    db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
    calculo::DatosPaso datos(c, periodo, animales);

    // Each column's rule, resolved once.
    const int n = int(nombres.size());
    std::vector<const NombreCalculado*> calculados(size_t(n), nullptr);
    std::vector<int> comunes(size_t(n), 0);
    QHash<QString, int> exactos, indices;
    for (int i = 1; i < n; ++i) {
        calculados[size_t(i)] = BuscarNombreCalculado(nombres.at(i));
        if (calculados[size_t(i)] && calculados[size_t(i)]->familia == Familia::Comun)
            comunes[size_t(i)] = basListados::NumeroColumnaCalculada(QString::fromUtf16(calculados[size_t(i)]->comun));
        exactos.insert(nombres.at(i), i);
        indices.insert(nombres.at(i).toLower(), i);
    }
    datos.prever(calculados);

    FilaEnCurso fila;
    fila.exactos = &exactos;
    fila.indices = &indices;

    // The table emptied and its rows appended again, each under its own
    // key: fresh pages filled in order, where rewriting each row in place
    // reshaped the pages it shrank.
    QStringList columnas{clave}, marcas{u"?"_s};
    for (int i = 0; i < n; ++i) {
        columnas << db::quoteIdentifier(nombres.at(i));
        marcas << u"?"_s;
    }
    db::Statement ins = c.prepare(
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(citada, columnas.join(u", "_s), marcas.join(u", "_s)));
    std::unique_ptr<basListados::TotalesDeLectura> totales;
    if (paraTotales)
        totales = std::make_unique<basListados::TotalesDeLectura>(propias.raw(), filas.size());
    c.execute(u"DELETE FROM %1"_s.arg(citada));
    std::int64_t escrituraNs = 0;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    std::vector<char> textos;
    // Most cells are ASCII: their bytes are their characters. Any other
    // text goes through the encoder from its start.
    const auto aUtf8 = [&utf8](char* fin, const QString& v) {
        const QChar* d = v.constData();
        const qsizetype largo = v.size();
        for (qsizetype k = 0; k < largo; ++k) {
            const char16_t u = d[k].unicode();
            if (u >= 0x80)
                return utf8.appendToBuffer(fin, v);
            fin[k] = char(u);
        }
        return fin + largo;
    };

    // A stored column's display form, kept for the value it was worked out
    // for: the rows of a column mostly repeat one value ("-", a sex), and
    // the form hangs on the name and the value alone.
    struct Mostrado {
        bool hecho = false;
        QString valor;
        std::optional<QString> forma;
    };
    std::vector<Mostrado> mostrados(static_cast<size_t>(n));

    fila.celdas.resize(size_t(n));
    const unsigned char* estado = estados.data();
    auto leido = leidos.begin();
    for (size_t k = 0; k < filas.size(); ++k) {
        const Fila& f = filas[k];
        for (int i = 0; i < n; ++i, ++estado) {
            std::optional<QString>& v = fila.celdas[size_t(i)];
            if (*estado == kNula)
                v.reset();
            else if (*estado == kEspera)
                v = kCalculado;
            else
                v = std::move(*leido++);
        }
        fila.id = f.animal;
        for (int i = 1; i < n; ++i) {
            std::optional<QString>& v = fila.celdas[size_t(i)];
            const QString& nombre = nombres.at(i);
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
                Mostrado& m = mostrados[size_t(i)];
                if (!m.hecho || m.valor != *v) {
                    m.hecho = true;
                    m.valor = *v;
                    m.forma = FormatearColumna(nombre, *v);
                }
                if (m.forma)
                    v = *m.forma;
            } else {
                const NombreCalculado* regla = calculados[size_t(i)];
                std::optional<QString> valor =
                    regla ? datos.calcular(*regla, comunes[size_t(i)], fila) : std::nullopt;
                v = valor.value_or(calculo::kGuion);
            }
        }
        const auto escribe = medir ? basListados::medidas::Reloj::now() : basListados::medidas::Reloj::time_point{};
        // Bound straight from one buffer of the row's texts in the file's
        // own encoding, which outlives the step: one write per row of the
        // table, with no variant, copy or translation per cell.
        ins.reset();
        sqlite3_stmt* raw = ins.raw();
        size_t espacio = 0;
        for (int i = 1; i < n; ++i)
            if (const std::optional<QString>& v = fila.celdas[size_t(i)])
                espacio += size_t(v->size()) * 3;
        if (textos.size() <= espacio)
            textos.resize(espacio + 1);  // never empty: an empty text is bound as text, not Null
        // The buffer holds the whole row: no cell moves once bound.
        char* fin = textos.data();
        for (int i = 1; i < n; ++i) {
            const std::optional<QString>& v = fila.celdas[size_t(i)];
            int rc = SQLITE_OK;
            if (v) {
                char* desde = fin;
                fin = aUtf8(fin, *v);
                rc = sqlite3_bind_text(raw, i + 2, desde, int(fin - desde), SQLITE_STATIC);
                if (totales)
                    totales->texto(i, QByteArrayView(desde, fin - desde));
            } else {
                rc = sqlite3_bind_null(raw, i + 2);
                if (totales)
                    totales->nulo(i);
            }
            if (rc != SQLITE_OK)
                throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
        }
        for (const int rc : {sqlite3_bind_int64(raw, 1, f.rowid), sqlite3_bind_value(raw, 2, primeras[k].get())})
            if (rc != SQLITE_OK)
                throw db::errorFromHandle(c.handle(), rc, db::StatementKind::Insert);
        ins.run();
        if (totales)
            totales->valor(0, primeras[k].get());  // as stored: bound as the value it was read
        if (medir)
            escrituraNs += basListados::medidas::ns(escribe);
    }

    // The relative value of each female against her age group's mean
    // margin, from the margins this pass added; without the margin or the
    // age there is nothing to compare.
    if (exactos.contains(u"ValorRelativoVaca"_s)) {
        if (exactos.contains(u"MargenVaca"_s) && exactos.contains(u"Edad"_s) && nombreTabla == u"Personalizado") {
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
