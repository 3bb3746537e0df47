#pragma once

#include "drones/GraficaDron.h"
#include "drones/LienzoDron.h"
#include "drones/basDrones.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTreeWidget;
class QResizeEvent;
class frmPotreroDron;

// The cell chart: one square per cell in its class colour over axes 0 to
// 200. Tens of thousands of cells are one raster, and the cell under the
// mouse is found by arithmetic, so a repaint costs milliseconds.
class LienzoCeldasDron : public LienzoDron {
    Q_OBJECT
public:
    explicit LienzoCeldasDron(QWidget* parent = nullptr);

    // The painting of the classes still shown, and the selection outline.
    void Mostrar(const GraficaDron::Pintura& pintura, const std::array<bool, GraficaDron::kClases>& visibles);
    void Recuadro(std::optional<QRect> celdas);

    // Whether a class point is drawn at the cell.
    bool HayPunto(int columna, int fila) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<qint8> m_clase;  // per cell of the 200 × 200 axes; -1 none
    std::optional<QRect> m_recuadro;
};

// The bromatological drone window: a photo's cells painted in eleven
// classes and the pasture estimate of its band cells, for milk goats
// (energy in MJ) or meat sheep (Mcal).
class frmGraficaDron : public QWidget {
    Q_OBJECT
public:
    explicit frmGraficaDron(int tipoAnalisis, QWidget* parent = nullptr);

    int iTipoAnalisis() const { return m_tipo; }
    QString m_RutaArchivo;

    // Reads and analyses the photo and paints it whole; false with the
    // message shown when the photo cannot be read (the window is then not
    // worth showing).
    bool ProcesarImagen(QString* error = nullptr);
    void PintarProteina();

    // What the window holds, for tests.
    const GraficaDron::Pintura& Pintura() const { return m_pintura; }
    QSize ParDeRejilla() const { return {m_celdasX, m_celdasY}; }
    LienzoCeldasDron* Lienzo() const { return m_lienzo; }
    QTreeWidget* Leyenda() const { return m_leyenda; }
    QString TextoValor(int i) const;
    QStatusBar* Estado() const { return m_estado; }
    // The share in percent of each class on display but the sky, as the
    // spectrum shows it.
    std::vector<std::pair<QString, double>> Espectro() const;

    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void cmdRecalcular_Click();
    void cmdImagenOriginal_Click();
    void cmdGuardarResultado_Click();
    void cmdEnviar_Click();
    void cmdEspectroGrafico_Click();
    void optVariable_Click(int indice);
    // The picker's answer: stores the estimate for the paddock and date.
    void fPotreroDron_Aceptar(const QDate& fecha, qint32 idPotrero);
    void fAnalisisNutricionalSelector_Aceptar(int indice);

    // Lays the window out again, as on a resize.
    void Refrescar();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // A control of the right-hand column: its left edge and width in twips
    // back from the inner area's right edge, on the row of the one before or
    // below it, and its height in twips (0: its own).
    struct Lugar {
        QWidget* w;
        int izquierda;
        int ancho;
        bool mismaFila;
        int alto;
    };
    void Colocar(QWidget* w, int izquierda, int ancho, bool mismaFila = false, int alto = 0);
    void construirLeyenda();
    void construirBotones();
    void construirValores();
    QStatusBar* construirEstado();
    void Pintar(int x1, int x2, int y1, int y2);
    void RefrescarLienzo();
    void Presionado(const QPoint& pos);
    void Movido(const QPoint& pos);
    void Soltado(const QPoint& pos);

    int m_tipo;
    int m_variable = 0;
    int m_celdasX = 200;
    int m_celdasY = 200;
    RejillaDron m_rejilla;
    GraficaDron::Pintura m_pintura;
    std::array<QString, 12> m_etiquetas;
    std::optional<QPoint> m_inicio;
    std::optional<QRect> m_seleccion;
    bool m_cargando = false;

    LienzoCeldasDron* m_lienzo = nullptr;
    QTreeWidget* m_leyenda = nullptr;
    std::array<QRadioButton*, 4> m_opciones{};
    std::array<QLabel*, 5> m_valores{};
    QSlider* m_modulador = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QStatusBar* m_estado = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QPointer<frmPotreroDron> fPotreroDron;
    QPointer<QWidget> fAnalisisNutricionalSelector;
    std::vector<Lugar> m_columna;
};

// A bar chart of a drone photo's spectrum: the share of the sample in each
// class, in a new chart window.
// `decimalesEjeY`: the value axis's labels with that many decimals (the
// chart windows over a drone photo show two); -1 leaves them automatic.
void MostrarEspectroDron(const QString& serie, const std::vector<std::pair<QString, double>>& filas,
                         int decimalesEjeY = -1);

// The program's one photo window: "Foto" of any drone window shows its
// photo here, in any format the picture loader reads.
class frmImagenDron : public QWidget {
    Q_OBJECT
public:
    explicit frmImagenDron(QWidget* parent = nullptr);
    static frmImagenDron* Compartida();
    bool MostrarImagen(const QString& ruta);
    // The shared window with that photo, laid out beside `junto`.
    static void MostrarJunto(QWidget* junto, const QString& ruta);

    QLabel* Imagen() const { return m_imagen; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Estirar();

    QLabel* m_imagen = nullptr;
    QPushButton* m_cerrar = nullptr;
    QImage m_original;
};
