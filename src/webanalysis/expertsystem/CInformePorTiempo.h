#pragma once

#include <QString>

#include <array>
#include <memory>

namespace db {
class Connection;
}

// One row of the indicator table InformePorTiempo: its year, its indicator
// number and its twelve period values. The expert-system farm record reads
// single values through the default instance after the calculators have
// stored them; a row is written back only through TablaIndicadores, the
// table's one writer. Reads throw db::Error.
class CInformePorTiempo {
public:
    // Without a connection: the open farm's at each call.
    explicit CInformePorTiempo(std::shared_ptr<db::Connection> conexion = {});

    // The program-wide default instance, on the open farm.
    static CInformePorTiempo& Instancia();

    void Database(std::shared_ptr<db::Connection> conexion) { m_conexion = std::move(conexion); }

    int Anio() const { return m_anio; }
    void SetAnio(int v) { m_anio = v; }
    int Numero() const { return m_numero; }
    void SetNumero(int v) { m_numero = v; }
    // Period 1..12; outside it reads 0 and writes nothing.
    double M(int periodo) const;
    void SetM(int periodo, double valor);

    // Loads the row: a Null cell, or every cell when there is no row, gives -1.
    void Init(int numero);
    // That period's value of the row; 0 when the row or the period is missing.
    double ObtenerNumeroMes(int numero, int periodo);
    // The year and the twelve values onto the row of Numero(); false when
    // there is no such row (nothing inserted) or when the write failed (the
    // central handler told; the row as it was).
    bool Guardar();

private:
    std::shared_ptr<db::Connection> conexion() const;

    std::shared_ptr<db::Connection> m_conexion;
    int m_anio = 0;
    int m_numero = 0;
    std::array<double, 12> m_meses{};
};
