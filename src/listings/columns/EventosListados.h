#pragma once

#include "listings/columns/TipoGuardado.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The listed animals' own rows, calvings, heats and services, pregnancy
// checks and drying-offs, each table read once per run in one form that
// keeps every stored value's type, so readers that keep different forms of
// a row (dated rows only, the stored text, an SQL comparison or a plain
// integer read) all take theirs from the same read.
namespace basListados::inline columnas {

// A stored integer column: its stored kind (TipoGuardado) and its reading
// as a 64-bit number.
struct EnteroLeido {
    int tipo = kTipoNulo;
    qint64 valor = 0;
    bool nulo() const { return tipo == kTipoNulo; }
    std::optional<qint64> opcional() const { return nulo() ? std::nullopt : std::optional(valor); }
};

// A stored date: its type, its text as stored (null for none), the day of
// a plain "yyyy-mm-dd" (a time after it ignored; invalid otherwise) and
// the data layer's reading of any other form.
struct FechaLeida {
    int tipo = kTipoNulo;
    QString texto;
    QDate dia;
    QDate diaDatos;
    bool nula() const { return tipo == kTipoNulo; }
};

struct PartoListado {
    qint32 animal = 0;
    qint64 fila = 0;  // rowid
    FechaLeida fecha;
    EnteroLeido numero;  // IDParto
};

struct CeloListado {
    qint32 animal = 0;
    qint64 fila = 0;
    FechaLeida fecha;
    EnteroLeido toro, empleado, servicio;  // IDToro, IDEmpleado, EsServicio
    bool servicioSql = false;  // EsServicio <> 0 as SQL compares it (text is never 0)
    bool estacionalSql = false;  // EsEstacional <> 0, the same way
};

struct PalpacionListada {
    qint32 animal = 0;
    qint64 fila = 0;
    FechaLeida fecha;
    EnteroLeido dias;     // DiasGestacion
    FechaLeida esperado;  // FechaPartoEsperado
    // IDHallazgoOvarico, IDHallazgoUtero, IDHallazgoCervix and
    // IDHallazgoSecrecion, read only after ConHallazgos().
    std::array<EnteroLeido, 4> hallazgos;
};

struct SecadoListado {
    qint32 animal = 0;
    qint64 fila = 0;
    FechaLeida fecha;
};

// A listed animal's own row; `existe` false when the farm lacks it.
struct AnimalListado {
    qint32 id = 0;
    bool existe = false;
    EnteroLeido sexo, padre, madre, tipoParto;  // IDPadre, IDMadre, IDTipoParto
    FechaLeida nacimiento;
    QString nombre;  // null for none
    FechaLeida apta;  // sb_FechaApta's date, when AptasEnAnimales()
    FechaLeida salida;  // FechaDeSalida
    EnteroLeido rep;    // Rep
};

// SQLite's BINARY order of two texts, their UTF-8 bytes' order (for
// texts read from valid UTF-8).
int OrdenBinario(QStringView a, QStringView b);
// "Fecha < ?" of a stored date against a bound day's text as the engine
// judges it: every number before it, a text by OrdenBinario, a blob and
// Null never.
bool AntesDelDia(const FechaLeida& f, const QString& limite);

// Each table read the first time a reader asks, every row of the key
// table's animals (undated ones too), by animal then entry order; the
// animals' own rows, one per key in key order.
class EventosListados {
public:
    EventosListados(db::Connection& c, std::function<QString()> claves);
    // From the animal, day and number index alone: the offspring apart.
    const std::vector<PartoListado>& Partos();
    // Each calving's IDCria, by rowid.
    const QHash<qint64, EnteroLeido>& Crias();
    const std::vector<CeloListado>& Celos();
    const std::vector<PalpacionListada>& Palpaciones();
    // The checks' findings read with them, asked before their first read:
    // the findings' reader then takes them from there. Their columns lie
    // outside the checks' covering index, so only a run that shows them asks.
    void ConHallazgos();
    bool PalpacionesConHallazgos() const { return m_palpaciones && m_conHallazgos; }
    bool PalpacionesLeidas() const { return m_palpaciones.has_value(); }
    bool PartosLeidos() const { return m_partos.has_value(); }
    const std::vector<SecadoListado>& Secados();
    const std::vector<AnimalListado>& Animales();
    bool AnimalesLeidos() const { return m_animales.has_value(); }
    // Whether Animales() carries sb_FechaApta's dates: the setting it reads
    // has one row (with several the view gives an animal several).
    bool AptasEnAnimales();

private:
    QString condicion();
    db::Connection& m_c;
    std::function<QString()> m_claves;
    std::optional<std::vector<PartoListado>> m_partos;
    std::optional<QHash<qint64, EnteroLeido>> m_crias;
    std::optional<std::vector<CeloListado>> m_celos;
    std::optional<std::vector<PalpacionListada>> m_palpaciones;
    std::optional<std::vector<SecadoListado>> m_secados;
    std::optional<std::vector<AnimalListado>> m_animales;
    std::optional<bool> m_aptas;
    bool m_conHallazgos = false;
};

}  // namespace basListados::columnas
