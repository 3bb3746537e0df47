/*
 * Keeps a grid of report figures in memory and writes the filled cells to a database table. Values
 * and their set marks sit in two flat arrays that share one index, so every cell access goes
 * through the same bounds check. Both store methods hand the cells to one routine that updates
 * existing rows, and the time report adds the years given per row. The two prepare-only methods
 * build the same kind of update without running it.
 */
#include "reports/TablaIndicadores.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kColumnasTabla = 12;  // value fields "1".."12" of InformePorTiempo
}

TablaIndicadores::TablaIndicadores(int primeraFila, int ultimaFila, int columnas)
    : TablaIndicadores(primeraFila, ultimaFila, columnas, SinTope{})
{
    // Runs after the delegated constructor has checked the row range: 12 columns pass, 13 throw.
    if (columnas > kColumnasTabla)
        throw db::Error(db::err::kConversion, u"Tabla de indicadores no válida."_s);
}

TablaIndicadores TablaIndicadores::EnMemoria(int primeraFila, int ultimaFila, int columnas)
{
    return TablaIndicadores(primeraFila, ultimaFila, columnas, SinTope{});
}

TablaIndicadores::TablaIndicadores(int primeraFila, int ultimaFila, int columnas, SinTope)
    : m_primera(primeraFila), m_ultima(ultimaFila), m_columnas(columnas)
{
    // Equal first and last rows make a one-row table, and zero columns are accepted as a table
    // without cells.
    if (ultimaFila < primeraFila || columnas < 0)
        throw db::Error(db::err::kConversion, u"Tabla de indicadores no válida."_s);
    const size_t n = size_t(ultimaFila - primeraFila + 1) * size_t(columnas);
    m_valores.assign(n, 0.0);
    // Kept apart from the values so that a cell set to 0 differs from one never set.
    m_fijado.assign(n, false);
}

int TablaIndicadores::indice(int fila, int columna) const
{
    if (fila < m_primera || fila > m_ultima || columna < 1 || columna > m_columnas)
        throw db::Error(9, u"Fila %1 o columna %2 fuera de la tabla de indicadores."_s.arg(fila).arg(columna));
    // Row by row from zero: with rows 10 to 12 and 3 columns, row 11, column 2 gives 1 * 3 + 1 =
    // 4.
    return (fila - m_primera) * m_columnas + (columna - 1);
}

void TablaIndicadores::fijar(int fila, int columna, double valor)
{
    const int i = indice(fila, columna);
    m_valores[size_t(i)] = valor;
    m_fijado[size_t(i)] = true;
}

// A cell never set reads as 0.0 here; celda tells the two apart.
double TablaIndicadores::valor(int fila, int columna) const { return m_valores[size_t(indice(fila, columna))]; }

QVariant TablaIndicadores::celda(int fila, int columna) const
{
    const int i = indice(fila, columna);
    return m_fijado[size_t(i)] ? QVariant(m_valores[size_t(i)]) : QVariant();
}

void TablaIndicadores::fijarAnio(int fila, int anio)
{
    // Called only for its range check, so a bad row throws before the map changes; a table without
    // columns throws for any row.
    indice(fila, 1);
    m_anios[fila] = anio;
}

void TablaIndicadores::GuardarInformePorTiempo(const std::shared_ptr<db::Connection>& c) const
{
    // Spans the cells and the years, while guardar opens its own transaction inside it.
    db::Transaction t(c);
    guardar(c, u"InformePorTiempo"_s, u"\"Número\""_s);
    if (!m_anios.empty()) {
        db::Statement st = c->prepare(u"UPDATE InformePorTiempo SET \"Año\" = ? WHERE \"Número\" = ?"_s);
        for (const auto& [fila, anio] : m_anios) {
            st.reset();
            st.bind(1, anio);
            st.bind(2, fila);
            st.run();
        }
    }
    t.commit();
}

void TablaIndicadores::GuardarInformeProductividad(const std::shared_ptr<db::Connection>& c) const
{
    guardar(c, u"InformeProductividad"_s, u"numero"_s);
}

void TablaIndicadores::PrepararCelda(db::Connection& c, int fila, int columna)
{
    // The column's name is a checked number, never data.
    c.prepare(u"UPDATE InformePorTiempo SET \"%1\" = 0 WHERE \"Número\" = %2"_s.arg(columna).arg(fila));
}

void TablaIndicadores::PrepararCeldaProductividad(db::Connection& c, int fila, int columna)
{
    // As the store writes it (guardar), never run.
    const QString tabla = u"InformeProductividad"_s, clave = u"numero"_s;
    c.prepare(u"UPDATE %1 SET \"%2\" = 0 WHERE %3 = %4"_s.arg(tabla).arg(columna).arg(clave).arg(fila));
}

void TablaIndicadores::guardar(const std::shared_ptr<db::Connection>& c, const QString& tabla, const QString& clave) const
{
    // Tables from EnMemoria skip the constructor's column limit, so it is checked here before
    // anything is written.
    if (m_columnas > kColumnasTabla)
        throw db::Error(db::err::kConversion, u"Tabla de indicadores no válida."_s);
    db::Transaction t(c);
    // A column name cannot be a bound parameter, so each column prepares one statement and reuses
    // it for its rows.
    for (int k = 1; k <= m_columnas; ++k) {
        // The column's name is a checked number, never data.
        db::Statement st = c->prepare(u"UPDATE %1 SET \"%2\" = ? WHERE %3 = ?"_s.arg(tabla).arg(k).arg(clave));
        for (int fila = m_primera; fila <= m_ultima; ++fila) {
            const int i = indice(fila, k);
            if (!m_fijado[size_t(i)])
                continue;
            st.reset();
            st.bind(1, m_valores[size_t(i)]);
            st.bind(2, fila);
            st.run();
        }
    }
    t.commit();
}
