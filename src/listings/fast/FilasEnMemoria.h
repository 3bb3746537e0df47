#pragma once

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// Rows a builder reads and sorts in memory and hands to the copy
// (GeneraTabla) through a read-only virtual table, so that no work table is
// written only to be read back once in another order.
//
// A builder:
//   1. FilasEnMemoria filas(columnas); DeclararComoVista(c, plantilla, filas)
//      takes the template view's column names and declared types;
//   2. appends each row's values to filas.celdas (guardar() takes a
//      statement's column, its bytes into filas.bytes);
//   3. puts the order the copy reads them in into filas.orden (agrupar, or
//      an Agrupador while reading, and rangos give a column's ranks in the
//      engine's order);
//   4. may replace a column's values by the copy's cells, one per distinct
//      value (Celdas), naming the column in filas.hechas;
//   5. CopiarFilasEnMemoria(c, filas, tabla, vista, llenar) runs steps 1-4
//      in `llenar`, serves the rows, copies them and removes what it made.
namespace basListados::poblacion { struct ValorVisto; }

namespace basListados::inline rapidos {

// A value's type as Valor keeps it: the engine's own numbers.
inline constexpr signed char kValorEntero = 1, kValorReal = 2, kValorTexto = 3, kValorBlob = 4, kValorNulo = 5;
signed char tipoDeCelda(db::CellType t);

// A value as the engine gave it. A text's or blob's bytes are in the rows'
// store, `entero` being where they begin; a text there ends in a zero.
struct Valor {
    signed char tipo = kValorNulo;
    bool conCero = false;  // a text with a zero of its own
    int largo = 0;
    union {
        qint64 entero = 0;  // a whole number, or where the bytes begin
        double real;
    };
};

// The rows read, `columnas` values a row, and the order the copy reads them
// in (indexes of rows).
struct FilasEnMemoria {
    explicit FilasEnMemoria(int columnas) : columnas(columnas) {}

    size_t filas() const { return celdas.size() / size_t(columnas); }
    Valor& en(size_t fila, int columna) { return celdas[fila * size_t(columnas) + size_t(columna)]; }
    const Valor& en(size_t fila, int columna) const { return celdas[fila * size_t(columnas) + size_t(columna)]; }

    const int columnas;
    std::vector<Valor> celdas;
    QByteArray bytes;
    std::vector<int> orden;
    // The template view's columns' names and declared types (DeclararComoVista)
    // and the table the copy reads, declared with them.
    QStringList nombres, tipos;
    QByteArray declaracion;
    // The columns whose values are already the copy's cells, all texts, none
    // null, none an ISO date under a date column: copied as they stand
    // (GeneraTabla's `textos`).
    QStringList hechas;
    // By column, set by ServirFilas: one of `hechas` after the first, whose
    // texts the copy stores as they stand.
    std::vector<char> conLargo;
};

// Column `i` of the statement's current row as a value, a text's or blob's
// bytes copied into the store.
Valor guardar(FilasEnMemoria& f, const db::Statement& st, int i);
// The same of a value read in place (before its row moves on).
Valor guardar(FilasEnMemoria& f, const db::CellView& v);

// The same of a value kept as the engine stored it.
Valor guardar(FilasEnMemoria& f, const poblacion::ValorVisto& v);

// A value as a column of REAL affinity keeps it: a whole number turns real.
Valor ComoReal(Valor v);

// The engine's affinity of a declared column type, by its rules in their
// order: 'i' integer, 't' text, 'b' blob (none declared), 'r' real, 'n'
// numeric. A builder whose values as read stand for its work table's
// checks the farm's columns with it.
char AfinidadDeclarada(const QString& declarado);

// Binds the value to parameter `i` as it is stored; a failed bind throws.
void Ligar(const FilasEnMemoria& f, db::Statement& st, int i, const Valor& v);

// -1, 0 or 1: two values as ORDER BY orders them (OrdenGuardado.h); two
// texts by the names' collation (NOCASE_ES) when `cotejo`.
int comparar(const FilasEnMemoria& f, const Valor& a, const Valor& b, bool cotejo);

// A column's rows grouped by their stored form (type and bytes; a real by
// its bits): each row's group and one row of each group, groups numbered in
// the order first met.
struct Grupos {
    std::vector<int> deFila;
    std::vector<size_t> ejemplo;
};
Grupos agrupar(const FilasEnMemoria& f, int columna);

// A column grouped while it is read, as agrupar would group it after: each
// distinct stored form is kept once in the store, and every row added gets
// the value of its group's first row (the same type and bytes). Rows are
// added in the store's order, one call per row.
class Agrupador {
public:
    // Column `i` of the statement's current row.
    Valor guardar(FilasEnMemoria& f, const db::Statement& st, int i);
    Valor guardar(FilasEnMemoria& f, const db::CellView& v);
    // A value already in the store.
    Valor poner(const FilasEnMemoria& f, const Valor& v);
    // The previous row's value again (after a first row).
    Valor repetir();
    const Grupos& grupos() const { return grupos_; }

private:
    Valor agregar(const FilasEnMemoria& f, const Valor& v, const char* bytes, quint64 clave);
    int buscar(const FilasEnMemoria& f, const Valor& v, const char* bytes, quint64 clave) const;
    void crecer();

    Grupos grupos_;
    std::vector<Valor> valores_;   // each group's value
    std::vector<quint64> claves_;  // each group's hash
    std::vector<int> tabla_;       // open addressing: group + 1, 0 empty
};

// Each row's rank in its column: equal values one rank, in the engine's
// order of them (by comparar). `g` is agrupar's of the same column.
std::vector<int> rangos(const FilasEnMemoria& f, int columna, bool cotejo, const Grupos& g);

// The copy's cell of one column's values, made by its own cell expression
// (CeldaDeFuente of the column's name and declared type): one statement
// step a value, so a builder makes one per distinct value, not per row.
// PrepararCopia must have run on the connection.
class Celdas {
public:
    Celdas(db::Connection& c, const FilasEnMemoria& f, int columna);
    // The cell into the store; a failed step throws.
    Valor hacer(FilasEnMemoria& f, const Valor& v);

private:
    db::Statement st_;
};

// Whether the copy takes a cell as it stands (GeneraTabla's `textos`): a
// text, and none that reads as an ISO date, which the copy would rewrite
// under a date column.
bool celdaTal(const FilasEnMemoria& f, const Valor& v);

// An animal's name as stored, its rank in the names' order (equal under
// the collation, or both without a name, one rank) and its cell.
struct Nombre {
    Valor valor;
    int rango;
    Valor celda;
};

// The animals' names by their number: a plain array over the numbers' span
// where they are dense, as a farm's are, so a row's look-up is cheap.
class Nombres {
public:
    // Each animal once, in the names' order; cerrar() after the last.
    void poner(qint64 animal, const Nombre& n) { lista_.push_back({animal, n}); }
    void cerrar();
    const Nombre* buscar(qint64 animal) const;
    // The number of distinct ranks.
    qsizetype rangos() const { return lista_.empty() ? 0 : lista_.back().second.rango + 1; }
    bool enteros = true;  // every animal's number a whole number as stored

private:
    std::vector<std::pair<qint64, Nombre>> lista_;
    qint64 base_ = 0;
    std::vector<int> puesto_;
    std::unordered_map<qint64, int> disperso_;
};

// Every animal's name, rank and cell: `celda` is an SQL expression over
// Animales's columns (CeldaDeFuente of the name), read in ORDER BY Nombre.
Nombres LeerNombres(db::Connection& c, FilasEnMemoria& f, const QString& celda);

// The copy's cells of the columns from `desde` on, made once per group of
// `grupos` (by column; a null group leaves the column to the copy, as does
// one of more distinct values than an eighth of the rows: a cell made alone
// costs a statement's step, several of the copy's), put in place of the
// rows' values and named in f.hechas, with the name's column from each
// row's animal (deAnimal). Nothing is replaced when the copy counts
// placeholders (CopiaConMarcas): it must make them itself.
void HacerCeldasPorGrupo(db::Connection& c, FilasEnMemoria& f, const Nombres& deAnimal, int animal, int nombre,
                         int desde, const std::vector<const Grupos*>& grupos);

// The names and declared types of the view `plantilla`'s columns into `f`,
// and the declaration the virtual table takes; a view of another number of
// columns than f.columnas throws.
void DeclararComoVista(db::Connection& c, const QString& plantilla, FilasEnMemoria& f);

// Serves `f`'s rows, in f.orden, as the read-only virtual table temp.`tabla`
// and the temporary view `vista` over it (the copy's source, with the
// template's names). Each table finds its rows by its connection and name,
// so builders may serve tables of their own names on one connection, and a
// table left after its rows are gone reads nothing. `f` must outlive the
// table: call QuitarFilas after the copy, and after a failure here too.
void ServirFilas(db::Connection& c, FilasEnMemoria& f, const QString& tabla, const QString& vista);
// The same for rows read after the build too, by views of the builder's own
// over temp.`tabla`: the table keeps them until it is served again or the
// connection closes.
void ServirFilasPropias(db::Connection& c, std::unique_ptr<FilasEnMemoria> f, const QString& tabla);
// Drops the view and the table, after finishing the statements reading
// them, and forgets the rows even when a drop fails. Harmless when nothing
// is there.
void QuitarFilas(db::Connection& c, const QString& tabla, const QString& vista);

class CopiaEnMemoria;

// Work begun on a kept copy's rows before the copy is committed (its page):
// it goes with the copy, ended before the rows it reads.
class UsoDeCopia {
public:
    virtual ~UsoDeCopia() = default;
};
// Begins such work on the copy just made, on the copy's connection inside
// its transaction; none when there is nothing to begin.
using EmpezarConCopia = std::function<std::unique_ptr<UsoDeCopia>(db::Connection&, const CopiaEnMemoria&)>;

// The whole round: `llenar` declares and fills `f` (steps 1-4 above), the
// rows are served and copied into the listing's tables (GeneraTabla of
// `vista`, f.hechas), and the table and view are removed whatever happens.
// `empezar`, when given, is handed the copy to be kept while the copy's
// transaction still has its commit to go. Errors go to the program's
// handler; false when anything failed.
bool CopiarFilasEnMemoria(const std::shared_ptr<db::Connection>& c, FilasEnMemoria& f, const QString& tabla,
                          const QString& vista, const std::function<void()>& llenar,
                          const EmpezarConCopia& empezar = {});

// Personalizado's rows as CopiarFilasEnMemoria wrote them, every cell a
// text or none, kept from the rows served and the cells the copy made, so a
// page that reads the whole table need not read it back.
class CopiaEnMemoria {
public:
    size_t filas() const { return m_orden.size(); }
    int columnas() const { return m_columnas; }
    // The cell of row `fila` (from 0, in Personalizado's order): its text
    // into `texto`, or false for none.
    bool celda(size_t fila, int columna, QByteArrayView& texto) const
    {
        const int j = m_hecha[size_t(columna)];
        if (j < 0) {
            const Valor& v = m_celdas[size_t(m_orden[fila]) * size_t(m_columnas) + size_t(columna)];
            texto = QByteArrayView(m_bytes.constData() + v.entero, v.largo);
            return true;
        }
        const Hecha& h = m_hechas[fila * size_t(m_porFila) + size_t(j)];
        if (h.largo < 0)
            return false;
        texto = QByteArrayView(m_texto.constData() + h.desde, h.largo);
        return true;
    }
    // The work begun on these rows (EmpezarConCopia), handed over once.
    void adjuntar(std::unique_ptr<UsoDeCopia> uso) { m_uso = std::move(uso); }
    std::unique_ptr<UsoDeCopia> soltarUso() { return std::move(m_uso); }

private:
    friend struct Captura;
    friend std::unique_ptr<CopiaEnMemoria> TomarCopiaEnMemoria(db::Connection& c);
    friend void OlvidarCopiaEnMemoria();
    struct Hecha {
        quint32 desde = 0;
        qint32 largo = -1;  // -1: no value
    };
    int m_columnas = 0;
    std::vector<Valor> m_celdas;  // the rows served
    QByteArray m_bytes;
    std::vector<int> m_orden;
    std::vector<int> m_hecha;  // by column: its place among the copy's cells, -1 when copied as served
    int m_porFila = 0;
    std::vector<Hecha> m_hechas;  // the copy's cells, row by row
    QByteArray m_texto;
    // Where it was written, and whether it has changed since.
    std::weak_ptr<db::Connection> m_conexion;
    QString m_tabla;
    bool m_tocada = false;
    db::UpdateScope m_vigilancia;  // sets m_tocada
    // Last: it ends before the rows above go.
    std::unique_ptr<UsoDeCopia> m_uso;
};

// The copy the last CopiarFilasEnMemoria on this connection kept, handed
// over once, when Personalizado is still as that copy left it (no row
// written, updated or deleted since, the same table); null otherwise, and
// then the table is to be read.
std::unique_ptr<CopiaEnMemoria> TomarCopiaEnMemoria(db::Connection& c);
// Forgets a kept copy (a run's end: its memory goes).
void OlvidarCopiaEnMemoria();

// The copy of a table of a builder's own (`copiar`, a GeneraTabla of it),
// its cells kept for the page as CopiarFilasEnMemoria keeps them
// (TomarCopiaEnMemoria): each row makes `celdasPorFila` cells in the copy's
// cell function, Personalizado's column i holding the row's cell
// deColumna[i]. Kept only when every row made its cells and
// their first ones, whole numbers none repeated, are the table's first
// column row by row: each row's cells are then the table's row. False when
// the copy failed.
bool CopiarConCeldasEnMemoria(const std::shared_ptr<db::Connection>& c, int celdasPorFila,
                              const std::vector<int>& deColumna, const std::function<bool()>& copiar);

}  // namespace basListados::rapidos
