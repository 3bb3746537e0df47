#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

// A report computed in memory: indicator rows (by their number in the
// indicator table) × report columns 1..n. The engine stores it in
// InformePorTiempo and writes the page from it and a layout.
class TablaIndicadores {
public:
    TablaIndicadores(int primeraFila, int ultimaFila, int columnas);
    // A table kept in memory only, of any number of columns (the animated
    // charts' windows); storing it needs 12 columns or fewer.
    static TablaIndicadores EnMemoria(int primeraFila, int ultimaFila, int columnas);

    int primeraFila() const { return m_primera; }
    int ultimaFila() const { return m_ultima; }
    int columnas() const { return m_columnas; }

    // Column 1..columnas(); a row outside the table or a column outside
    // 1..columnas() throws.
    void fijar(int fila, int columna, double valor);
    double valor(int fila, int columna) const;
    // A cell never set reads as null (the page shows an empty cell).
    QVariant celda(int fila, int columna) const;
    // The row's year ("Año" of InformePorTiempo), written with its cells.
    void fijarAnio(int fila, int anio);

    // Writes the cells set into InformePorTiempo in one transaction: only
    // these rows and columns 1..columnas(), and the years given; other cells
    // keep what an earlier run wrote. The rows exist in every farm; throws db::Error on a failure
    // (nothing written).
    void GuardarInformePorTiempo(const std::shared_ptr<db::Connection>& c) const;
    // The same into InformeProductividad (rows by `numero`), the indicator
    // table of the reports by productivity.
    void GuardarInformeProductividad(const std::shared_ptr<db::Connection>& c) const;
    // Prepares, without running, the write of one cell of InformePorTiempo
    // (row `fila`, column `columna`): throws the engine's db::Error for a
    // column the table lacks.
    static void PrepararCelda(db::Connection& c, int fila, int columna);
    // The same for a cell of InformeProductividad.
    static void PrepararCeldaProductividad(db::Connection& c, int fila, int columna);

private:
    struct SinTope {};
    TablaIndicadores(int primeraFila, int ultimaFila, int columnas, SinTope);
    void guardar(const std::shared_ptr<db::Connection>& c, const QString& tabla, const QString& clave) const;
    int indice(int fila, int columna) const;
    int m_primera;
    int m_ultima;
    int m_columnas;
    std::vector<double> m_valores;
    std::vector<bool> m_fijado;
    std::map<int, int> m_anios;  // row → year, the rows given one
};
