#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/db/Connection.h"

// What a run of the computed-column engine spent, for the benchmarks: per
// family of columns the time its whole-flock reads took and the time its
// cells took, the engine's own read and write of the table, and each
// statement the run stepped with the rows it gave. Off unless asked for:
// a measured run pays a clock read per cell and a callback per row.
namespace basListados::inline columnas {

struct MedidasCalculo {
    struct Familia {
        const char* nombre = "";
        std::int64_t cargaNs = 0;   // whole-flock reads the family's columns triggered
        std::int64_t celdasNs = 0;  // the cells themselves
        std::int64_t celdas = 0;
    };
    struct Lectura {
        QString sql;
        std::int64_t veces = 0;  // executions
        std::int64_t filas = 0;  // rows given
    };
    std::vector<Familia> familias;
    std::vector<Lectura> lecturas;  // in first-run order
    std::int64_t tablaNs = 0;       // reading Personalizado
    std::int64_t escrituraNs = 0;   // writing the changed rows back
    std::int64_t totalNs = 0;
};

// Switches measuring on or off for the runs that follow.
void MedirCalculo(bool activo);
bool MidiendoCalculo();
// The last measured run's figures.
MedidasCalculo& MedidasUltimoCalculo();

namespace medidas {

using Reloj = std::chrono::steady_clock;
inline std::int64_t ns(Reloj::time_point desde)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Reloj::now() - desde).count();
}

// A benchmark's profile of the statements: `anotar` told each statement's
// text and time as it ends, beside the row counter below; empty to stop.
using AnotarSentencia = std::function<void(const QString& sql, std::int64_t ns)>;
void PerfilarSentencias(db::Connection& c, AnotarSentencia anotar);

// Counts every row each statement gives on `c` while alive (when measuring).
class ContadorFilas {
public:
    explicit ContadorFilas(db::Connection& c);
    ~ContadorFilas();
    ContadorFilas(const ContadorFilas&) = delete;
    ContadorFilas& operator=(const ContadorFilas&) = delete;

private:
    std::optional<db::TraceScope> m_traza;
};

}  // namespace medidas

}  // namespace basListados::columnas
