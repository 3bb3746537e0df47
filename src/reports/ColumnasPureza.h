#pragma once

#include <QString>
#include <QVector>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The columns of every report by breed purity: N purity intervals of the
// main breed, (0, 1/N), [1/N, 2/N), ... [(N-1)/N, 1), then the pure breed.
// An animal belongs to a column by its RazaAnimales row; the chosen
// secondary breeds must all appear in that row too, and then the pure
// column stays empty. With N = 0 the pure column is the only one; with a
// negative N there is none.
class ColumnasPureza {
public:
    // One RazaAnimales row: slots 1 to 4 (breed 0 = empty slot).
    struct Composicion {
        std::array<qint32, 4> raza{};
        std::array<double, 4> num{};
        std::array<double, 4> den{};
    };

    ColumnasPureza(qint32 razaPrincipal, std::vector<qint32> secundarias, int intervalos);
    // From the report state the breed-purity dialog left.
    static ColumnasPureza DesdeEstado(const ParametrosInforme& e);

    int intervalos() const { return m_n; }
    // N + 1, at or below 0 for a negative N.
    int columnas() const { return m_n + 1; }
    qint32 razaPrincipal() const { return m_principal; }
    const std::vector<qint32>& secundarias() const { return m_secundarias; }

    // The main breed's share: the first of slots 1 to 3 holding it, else
    // slot 4; none when that slot's denominator is 0.
    std::optional<double> Pureza(const Composicion& r) const;
    // The column 1..N + 1 of a composition, 0 for none.
    int Columna(const Composicion& r) const;
    // Each animal's column, from one read of RazaAnimales (of two rows of
    // one animal the first counts); animals in no column are left out.
    std::unordered_map<qint32, int> Leer(db::Connection& c, qint64* filasLeidas = nullptr) const;

    // Bound k/N as the page and the comparisons see it: the double written
    // with 15 significant digits.
    double Limite(int k) const;

    // Header captions of column c (1..N + 1): "Desde" and "Hasta".
    QString Desde(int c) const;
    QString Hasta(int c) const;
    // The cell widths of the two header rows, 65/(N + 3) and 65/(N + 1).
    QString AnchoDesde() const;
    QString AnchoHasta() const;

    // ", 3, 7" of the report state as ids, in the text's order.
    static std::vector<qint32> ListaIds(const QString& lista);

    // The report state as the selection of a report by purity reads it: one
    // period, the dialog's whole interval (FechaInicial to FechaProyeccion).
    // With the dialog's N and period unit as they stand, every window of a
    // group, paddock or calving would be cut to the last N months.
    static ParametrosInforme EstadoSeleccion(const ParametrosInforme& e);

private:
    bool tieneRaza(const Composicion& r, qint32 id) const;
    double limite(int k) const;

    qint32 m_principal;
    std::vector<qint32> m_secundarias;
    int m_n;
    std::vector<double> m_limites;  // Limite(0..N)
};
