#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class ChartControl;
class QPushButton;

// The two chart windows the whole program draws into. A caller makes a new
// window, fills `MyChart`'s content, sets the caption and the public
// variables and shows it through WindowManager::mostrarNueva. Closing a
// window takes it out of the open animal charts (GraficosAbiertos).

// The animals behind a herd-monitor chart: one row per animal, column 0 the
// animal's number, column 1 its name.
using TablaListaGrafico = std::vector<QStringList>;

// What "Listar Animales" needs from the listings: reading the rows of a
// list kind and writing its page. Installed by the listings at start-up; a
// window without it offers no list.
struct ListasGrafico {
    // `xy`: the scatter window's kinds, else the general window's.
    std::function<TablaListaGrafico(bool xy, int tipo)> cargar;
    // Writes the page of a list kind; false (with the reason) when no page
    // was written. `ruta` is where it went.
    std::function<bool(bool xy, int tipo, const TablaListaGrafico& datos, QString* ruta, QString* error)> escribir;
    // Shows the written page; unset, a new page window opens on it.
    std::function<void(const QString& ruta)> mostrar;

    static ListasGrafico& instalado();
};

class frmGraficas : public QWidget {
    Q_OBJECT
public:
    explicit frmGraficas(QWidget* parent = nullptr);

    ChartControl* MyChart = nullptr;
    QPushButton* cmdList = nullptr;

    // The kind of chart: what a double-click does and which list the button
    // writes (0 palpation, 1 mastitis, 2 weight, 3 condition, 4 grouped
    // report values, 5 wool, 6 fixed).
    qint32 m_Tipo = 0;
    // The series kind shown: 0 lines, 1 bars, 2 pie.
    qint32 m_EstiloGrafico = 0;

    // Reads the animals of the list of `m_Tipo`; an unknown kind or no rows
    // leave the table as it was.
    void LoadFullData();
    const TablaListaGrafico& datos() const { return m_datos; }
    void cmdList_Click();
    void MyChart_DblClick();

protected:
    void resizeEvent(QResizeEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    // "Listar Animales" is the window's default button: Enter presses it
    // while it is shown, wherever the focus is.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    TablaListaGrafico m_datos;
};

class frmGraficaXYPuntos : public QWidget {
    Q_OBJECT
public:
    explicit frmGraficaXYPuntos(QWidget* parent = nullptr);

    ChartControl* MyChart = nullptr;
    QPushButton* cmdList = nullptr;

    // The list the button writes: 1 reproduction, 2 milk production,
    // 3 population, 4 weight.
    qint32 m_Tipo = 0;

    void LoadFullData();
    const TablaListaGrafico& datos() const { return m_datos; }
    void cmdList_Click();
    // Lays the chart and the button out again (after the button is shown).
    void Refrescar();

protected:
    void resizeEvent(QResizeEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    TablaListaGrafico m_datos;
};

// The plain chart window: the chart fills it; the animal window's milk
// charts and other callers draw into it.
class frmGraficasXY : public QWidget {
    Q_OBJECT
public:
    explicit frmGraficasXY(QWidget* parent = nullptr);

    ChartControl* MyChart = nullptr;

protected:
    void resizeEvent(QResizeEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
};

// The category item the report charts count their values in.
struct CGrupo {
    qint16 Ocurrencias = 0;
    QString Dato;
    double Valor = 0;
};

// The animal window's open charts, in the order they were opened. Kept as
// guarded pointers: a window closed or destroyed is never found again.
namespace GraficosAbiertos {

// Starts the collection empty (each load of the animal window).
void Reiniciar();
// The first open chart captioned exactly `titulo` is brought to the front:
// true when there was one.
bool TraerAlFrente(const QString& titulo);
void Registrar(QWidget* ventana);
// A closing chart window takes out the first registered chart that carries
// its caption, itself or another (CierraGrafico).
void CierraGrafico(QWidget* ventana);
int Cantidad();

}  // namespace GraficosAbiertos
