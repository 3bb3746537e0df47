#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the animated chart plays, read once from InformacionVideoData,
// ListaIndicador and Evento: one series per indicator, one period per tick
// with the farm's events of its window as numbered marks, and the
// horizontal axis that shows 36 periods and then follows the newest. The
// window draws what each tick answers; the ticks are driven by its timer
// or by a test.
class ReproductorVideodata {
public:
    static constexpr int kVisibles = 36;

    struct Serie {
        int codigo = 0;
        QString nombre;
        bool primario = true;
    };
    struct Periodo {
        QDate inicio, fin;
        std::vector<std::optional<double>> valores;  // by series; none: a gap
    };
    struct Evento {
        QDate fecha;
        QString nombre;
    };
    struct Marca {
        QString nombre;  // "Nombre - n"
        int altura = 0;  // n: the running number of the play
    };
    // The horizontal axis: its range [0, maximo] and the part shown.
    struct Eje {
        double maximo = 0;
        double visibleDesde = 0, visibleHasta = 0;
    };
    struct Paso {
        int numero = 0;  // 1 for the oldest period
        QString rotulo;  // "yyyy-MM-dd a yyyy-MM-dd"
        std::vector<std::optional<double>> valores;
        std::vector<Marca> marcas;
        Eje eje;
    };

    ReproductorVideodata(std::vector<Serie> series, std::vector<Periodo> periodos, std::vector<Evento> eventos);

    // The last generation's rows; a series is on the primary axis unless
    // `primario` says false for it. Throws db::Error.
    static ReproductorVideodata Leer(db::Connection& c);

    const std::vector<Serie>& series() const { return m_series; }
    int periodos() const { return int(m_periodos.size()); }
    bool terminado() const { return m_siguiente >= m_periodos.size(); }
    const Eje& eje() const { return m_eje; }

    // Back to the first period: counters from 1, the axis as at the start.
    void Reiniciar();
    // The part of the axis the user scrolled to.
    void MoverVisible(double desde, double hasta);
    // The next period; call only while !terminado().
    Paso Avanzar();

private:
    std::vector<Serie> m_series;
    std::vector<Periodo> m_periodos;
    std::vector<Evento> m_eventos;
    size_t m_siguiente = 0;
    int m_contador = 1;
    int m_eventosDibujados = 0;
    Eje m_eje;
};
