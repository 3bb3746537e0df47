#pragma once

#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Cell;
class Connection;
class Statement;
}

// The seven summary rows of a listing (count, sum or value groups, mean,
// maximum, minimum, median, distinct values), computed in one pass over
// Personalizado and appended to Totales in one transaction.
namespace basListados::inline camino {

// Labels of the rows, by position.
inline constexpr const char16_t* kEtiquetasTotales[7] = {u"No.Datos", u"Sumatoria", u"Promedio", u"Máximo",
                                                         u"Mínimo", u"Mediana", u"Agrupamientos"};

// The numeric reading of a cell: the longest leading decimal number ("."
// decimal point, "," thousands separators skipped, leading blanks and a
// sign allowed); 0 when the text starts with none.
double LecturaNumerica(QStringView texto);

// A number as the totals write it: "." decimal point, no trailing zeros.
QString TextoNumero(double valor);

// Whose rules: the coded listings' (a column's kind from TipoColumna) or the
// farmer's own listings' (from TipoCampo; amounts in the currency format,
// dates "d/MMM/yyyy", text that is no number left out of the figures, "-"
// never a tallied value), and the supplies ledgers' listings' (the farmer's
// listings' rules, where a quantity or an amount of 0 is a datum like any
// other).
enum class ReglasTotales { Listado, Personalizado, Libro };

// Appends the seven rows to Totales; nothing when Personalizado has no row.
// False after a failure (reported); Totales then keeps no partial rows.
bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas = ReglasTotales::Listado);
// The same over rows already in memory, as they were written to
// Personalizado (its columns `columnas`, each cell's UTF-8 bytes, an empty
// or missing cell no value): the rows are not read back.
bool LlenarTotales(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas, const QStringList& columnas,
                   const QList<QByteArrayList>& filas);

// The totals gathered by another read of Personalizado (a page's), so the
// table is read once: the statement reads the whole table as LlenarTotales
// does, each cell of each row is handed over once the reader is done with
// it (an ordinary table read whole gives its rows in LlenarTotales' order),
// and `llenar` appends the seven rows as LlenarTotales would.
class TotalesDeLectura {
public:
    // `filas`: the rows the read is expected to give, room made for them
    // (a hint: more or fewer are taken as well).
    explicit TotalesDeLectura(const db::Statement& columnas, size_t filas = 0);
    ~TotalesDeLectura();
    TotalesDeLectura(const TotalesDeLectura&) = delete;
    TotalesDeLectura& operator=(const TotalesDeLectura&) = delete;

    // Column `i` of the statement's current row.
    void leer(const db::Statement& st, int i);
    // The same of a cell whose value the reader holds.
    void valor(int i, const db::Cell& v);
    // The same of a cell whose value is a text the reader already has.
    void texto(int i, QByteArrayView utf8);
    // The same of a cell that holds no value.
    void nulo(int i);
    // False after a failure (reported); Totales then keeps no partial rows.
    bool llenar(const std::shared_ptr<db::Connection>& c, ReglasTotales reglas = ReglasTotales::Listado);

private:
    struct Columnas;
    std::unique_ptr<Columnas> m_columnas;
};

// The totals of rows a caller already holds in memory, as LlenarTotales
// would work them out from Personalizado: `celda` gives the text of column
// `columna` of row `fila` (from 0, in the table's order), false for no
// value. Over many rows each column is gathered and summed up on a thread
// of its own from the start, while the caller goes on (a page writes the
// same rows): `celda` must only read what stays unchanged until llenar or
// the destructor, which both wait for those threads.
class TotalesEnMemoria {
public:
    using Celda = std::function<bool(size_t fila, int columna, QByteArrayView& utf8)>;
    // The columns' names are the statement's.
    TotalesEnMemoria(const db::Statement& columnas, size_t filas, Celda celda,
                     ReglasTotales reglas = ReglasTotales::Listado);
    ~TotalesEnMemoria();
    TotalesEnMemoria(const TotalesEnMemoria&) = delete;
    TotalesEnMemoria& operator=(const TotalesEnMemoria&) = delete;
    // As TotalesDeLectura::llenar.
    bool llenar(const std::shared_ptr<db::Connection>& c);

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

// The median of the present values of one column of a table or view whose
// rows have a PesoAjustado (CalculoMediana); none when no row qualifies.
// Names are checked against the table's own columns.
std::optional<double> CalculoMediana(const std::shared_ptr<db::Connection>& c, const QString& tabla,
                                     const QString& columna);

}  // namespace basListados::camino
