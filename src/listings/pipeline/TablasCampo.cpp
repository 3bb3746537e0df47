/*
 * Changes the work tables in place after a listing's rows have been copied: it fills a running
 * balance, removes a column, deletes the rows of labours not chosen and closes the gaps left in
 * the row keys. The steps share no C++ state; they meet in Personalizado and in the temporary
 * LaboresDeFilas, which are joined by rowid. So rows must be filtered by labour before the keys
 * are numbered again, and that last step also drops LaboresDeFilas. Each change first ends open
 * reads that name the table, then writes in one work-table transaction inside the error trap.
 */
#include "listings/pipeline/TablasCampo.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"

#include <QRegularExpression>
#include <QVariantList>

#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline camino {

// Both columns are looked up whatever their letter case. If either is missing nothing is written,
// and that does not count as a failure.
bool AcumularSaldos(const std::shared_ptr<db::Connection>& c, const QString& columna)
{
    return AtraparErrores(u"AcumularSaldos"_s, u"basListados"_s, [&] {
        const QStringList columnas = c->columnNames(u"Personalizado"_s);
        const auto nombre = [&](const QString& buscada) {
            for (const QString& n : columnas)
                if (n.compare(buscada, Qt::CaseInsensitive) == 0)
                    return n;
            return QString();
        };
        const QString valor = nombre(columna), saldo = nombre(u"Saldo"_s);
        if (valor.isEmpty() || saldo.isEmpty())
            return;
        // All amounts are read into memory first, so the SELECT is closed before the updates touch
        // the same table.
        std::vector<std::pair<qint64, double>> filas;
        {
            db::Statement st = c->prepare(u"SELECT rowid, %1 FROM Personalizado ORDER BY rowid"_s.arg(
                db::quoteIdentifier(valor)));
            while (st.next())
                filas.emplace_back(st.value(0).toLongLong(), LecturaNumerica(st.value(1).toString()));
        }
        TerminarLecturas(*c, u"Personalizado"_s);
        db::Transaction t(c, db::Durability::WorkTables);
        db::Statement up = c->prepare(u"UPDATE Personalizado SET %1 = ? WHERE rowid = ?"_s.arg(db::quoteIdentifier(saldo)));
        double suma = 0;
        for (const auto& [id, v] : filas) {
            // Amounts of 100, -30 and "$1,234" leave balances of 100, 70 and 1304. The sum is kept
            // as a double and only its text is stored, so no row's balance is read back.
            suma += v;
            up.bind(1, TextoNumero(suma));
            up.bind(2, id);
            up.run();
            up.reset();
        }
        t.commit();
    });
}

bool QuitarColumna(const std::shared_ptr<db::Connection>& c, const QString& tabla, const QString& columna,
                   const QString& procedimiento)
{
    return AtraparErrores(procedimiento, u"basListados"_s, [&] {
        // Thrown inside the trap, so a missing table reaches the handler like a failure of SQLite
        // itself.
        if (!c->hasTable(tabla))
            throw db::Error(db::err::kTableNotFound, u"No se encuentra la tabla '%1'."_s.arg(tabla));
        // The kept columns with their declared types, in order.
        QStringList definicion, nombres;
        bool tiene = false;
        {
            db::Statement info = c->prepare(u"PRAGMA table_info(%1)"_s.arg(db::quoteIdentifier(tabla)));
            while (info.next()) {
                const QString n = info.value(1).toString();
                if (n.compare(columna, Qt::CaseInsensitive) == 0) {
                    tiene = true;
                    continue;
                }
                const QString tipo = info.value(2).toString();
                // Only the name and declared type are carried over; keys, defaults and NOT NULL
                // rules are not part of the new definition.
                definicion << db::quoteIdentifier(n) + (tipo.isEmpty() ? QString() : u" "_s + tipo);
                nombres << db::quoteIdentifier(n);
            }
        }
        if (!tiene)
            throw db::Error(db::err::kItemNotFound, u"No se encontró el campo '%1' en la tabla '%2'."_s.arg(columna, tabla));
        // The rows wait in a temporary table while the table is made again
        // under its own name: a rename rewrites the farm's whole catalogue.
        // An empty table (the totals before the page) has nothing to keep.
        const QString columnas = nombres.join(u", "_s), nombre = db::quoteIdentifier(tabla);
        // SQLite refuses to drop a table that a statement is still reading, so those reads end
        // before the transaction starts.
        TerminarLecturas(*c, tabla);
        db::Transaction t(c, db::Durability::WorkTables);
        const bool filas = c->scalar(u"SELECT EXISTS (SELECT 1 FROM %1)"_s.arg(nombre)).toLongLong() != 0;
        if (filas) {
            c->execute(u"DROP TABLE IF EXISTS temp.FilasSinColumna"_s);
            // Columns without a type: the values wait as they are.
            c->execute(u"CREATE TEMP TABLE FilasSinColumna (%1)"_s.arg(columnas));
            // Ordering by rowid here and on the way back keeps the stored order, which later steps
            // such as the running balance depend on.
            c->execute(u"INSERT INTO temp.FilasSinColumna (%1) SELECT %1 FROM %2 ORDER BY rowid"_s.arg(columnas, nombre));
        }
        db::dropWorkTable(*c, tabla);
        c->execute(u"CREATE TABLE %1 (%2)"_s.arg(nombre, definicion.join(u", "_s)));
        if (filas) {
            c->execute(u"INSERT INTO %1 (%2) SELECT %2 FROM temp.FilasSinColumna ORDER BY rowid"_s.arg(nombre, columnas));
            c->execute(u"DROP TABLE temp.FilasSinColumna"_s);
        }
        t.commit();
    }).siguio();
}

bool hayLaboresDeFilas(db::Connection& c)
{
    // Temporary tables are listed in sqlite_temp_master, not in the main catalogue.
    return c.scalar(u"SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s,
                    {u"LaboresDeFilas"_s})
               .toLongLong()
           != 0;
}

bool FiltrarPorLabor(const std::shared_ptr<db::Connection>& c, const QString& labores)
{
    QVariantList ids;
    // Takes each run of digits and ignores quotes and commas, so "'3', '7'" gives 3 and 7. The
    // numbers are bound as parameters, never pasted into the SQL.
    static const QRegularExpression numero(u"-?\\d+"_s);
    for (auto it = numero.globalMatch(labores); it.hasNext();)
        ids << it.next().captured().toLongLong();
    if (ids.isEmpty())
        return true;
    return AtraparErrores(u"FiltrarPorLabor"_s, u"basListados"_s, [&] {
        // The labour's cell in its own column, or beside the rows by their keys.
        const bool columna = c->columnNames(u"Personalizado"_s).contains(u"idlabor"_s, Qt::CaseInsensitive);
        if (!columna && !hayLaboresDeFilas(*c))
            return;
        QStringList marcas;
        for (int i = 0; i < ids.size(); ++i)
            marcas << u"?"_s;
        // The condition picks the rows to delete. With 3 and 7 chosen, a cell "7" stays while "5"
        // and "-" go. The dash needs its own test because SQLite casts it to 0, which would match
        // a chosen 0. A null cell makes the whole condition null, so its row stays.
        const auto fuera = [&](const QString& celda) {
            return u"%1 = '-' OR CAST(%1 AS INTEGER) NOT IN (%2)"_s.arg(celda, marcas.join(u", "_s));
        };
        TerminarLecturas(*c, u"Personalizado"_s);
        db::Transaction t(c, db::Durability::WorkTables);
        if (columna)
            c->execute(u"DELETE FROM Personalizado WHERE "_s + fuera(u"idlabor"_s), ids);
        else
            c->execute(u"DELETE FROM Personalizado WHERE rowid IN (SELECT rowid FROM temp.LaboresDeFilas WHERE %1)"_s.arg(
                           fuera(u"celda"_s)),
                       ids);
        t.commit();
    });
}

bool QuitarLaboresDeFilas(const std::shared_ptr<db::Connection>& c)
{
    return AtraparErrores(u"QuitarLaboresDeFilas"_s, u"basListados"_s, [&] {
        if (!hayLaboresDeFilas(*c))
            return;
        TerminarLecturas(*c, u"LaboresDeFilas"_s);
        TerminarLecturas(*c, u"Personalizado"_s);
        db::Transaction t(c, db::Durability::WorkTables);
        // The rows the labours or the paddocks left out leave gaps in the
        // keys: numbered again 1..n in their order, as a copy numbers them.
        if (c->scalar(u"SELECT IFNULL(max(rowid), 0) <> count(*) FROM Personalizado"_s).toLongLong() != 0) {
            QStringList nombres;
            for (const QString& n : c->columnNames(u"Personalizado"_s))
                nombres << db::quoteIdentifier(n);
            const QString columnas = nombres.join(u", "_s);
            // Columns without a type: the values wait as they are.
            c->execute(u"DROP TABLE IF EXISTS temp.FilasNumeradas"_s);
            c->execute(u"CREATE TEMP TABLE FilasNumeradas (%1)"_s.arg(columnas));
            c->execute(u"INSERT INTO temp.FilasNumeradas (%1) SELECT %1 FROM Personalizado ORDER BY rowid"_s.arg(columnas));
            // Emptying the table instead of dropping it keeps its definition, and SQLite then
            // hands out rowids from 1 again.
            c->execute(u"DELETE FROM Personalizado"_s);
            c->execute(u"INSERT INTO Personalizado (%1) SELECT %1 FROM temp.FilasNumeradas ORDER BY rowid"_s.arg(columnas));
            c->execute(u"DROP TABLE temp.FilasNumeradas"_s);
        }
        // Dropped in the same transaction as the renumbering, since its keys no longer point to
        // the right rows afterwards.
        c->execute(u"DROP TABLE temp.LaboresDeFilas"_s);
        t.commit();
    });
}

}  // namespace basListados::camino
