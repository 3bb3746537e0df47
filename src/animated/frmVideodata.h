#pragma once

#include "animated/ReproductorVideodata.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;
class QCategoryAxis;

// What paces the play: one tick programmed at a time, a second after the
// last (a single-shot QTimer). Tests install one they fire themselves.
class PulsoVideodata {
public:
    virtual ~PulsoVideodata() = default;
    virtual void programar(std::function<void()> tick) = 0;
    virtual void detener() = 0;
    virtual bool activo() const = 0;
};

// "Generación Videodata": the last generation played one period a second,
// one line per indicator and a numbered mark per farm event of the period
// on the secondary axis. The series grow in place, one point per tick;
// `Tick` is the timer's slot and tests call it directly.
class frmVideodata : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmVideodata");
    static constexpr int kIntervalo = 1000;
    using FabricaPulso = std::function<std::unique_ptr<PulsoVideodata>()>;

    explicit frmVideodata(QWidget* parent = nullptr);
    ~frmVideodata() override;

    // The pace of the players made from now on; empty: the one-second timer.
    static void InstalarPulso(FabricaPulso fabrica);

    // Chart set up from the table, counters at 1, timer on. False (and a
    // message through the central handler) when the table cannot be read.
    bool Cargar();
    void Tick();

    const ReproductorVideodata* reproductor() const { return m_rep ? &*m_rep : nullptr; }
    QChart* grafico() const { return m_chart; }
    QValueAxis* ejeX() const { return m_ejeX; }
    const PulsoVideodata& pulso() const { return *m_pulso; }
    // The event marks drawn, in order.
    QStringList marcas() const;

    QPushButton* cmdExportarData = nullptr;
    QPushButton* cmdReplay = nullptr;

private:
    void configurar();
    // The vertical axes' tops and the period labels' type fitted to the
    // chart as drawn now.
    void ajustarEjes();
    void rotulosEnVista();

    std::optional<ReproductorVideodata> m_rep;
    QLabel* lblTitulo = nullptr;
    QChartView* m_vista = nullptr;
    QChart* m_chart = nullptr;
    QValueAxis* m_ejeX = nullptr;
    QCategoryAxis* m_categorias = nullptr;
    QValueAxis* m_ejeY = nullptr;
    QValueAxis* m_ejeY2 = nullptr;
    std::unique_ptr<PulsoVideodata> m_pulso;
    std::vector<QLineSeries*> m_series;
    QStringList m_marcas;
    std::optional<std::pair<double, double>> m_valoresY;  // lowest and highest on the primary axis
    double m_minimoY2 = 0;
    double m_maximoY2 = 1;
    QFont m_fuenteRotulos;  // the period labels' type when the chart has room
};
