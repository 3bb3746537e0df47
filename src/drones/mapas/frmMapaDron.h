#pragma once

#include "drones/LienzoDron.h"
#include "drones/MapaDron.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTreeWidget;
class QVBoxLayout;
class frmAnalisisSelector;
class frmPotreroDron;

// The map's cells: one square per cell in its class colour over axes 0 to
// 200, and the white outline of the selection. One raster, and the cell
// under the mouse found by arithmetic.
class LienzoMapaDron : public LienzoDron {
    Q_OBJECT
public:
    explicit LienzoMapaDron(QWidget* parent = nullptr);

    void Mostrar(const MapaDron::Pintura& pintura, const std::vector<MapaDron::Color>& colores,
                 const std::array<bool, MapaDron::kMaxClases>& visibles, const std::vector<MapaDron::Punto>& recuadro);

    // A cell that shows a point: a class shown, or the outline.
    bool HayPunto(int columna, int fila) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<bool> m_punto;
};

// The one frame of the four map windows: the chart and the right-hand
// column, what differs per window given as data (MapaDron::Perfil).
class frmMapaDron : public QWidget {
    Q_OBJECT
public:
    frmMapaDron(MapaDron::Tipo tipo, QWidget* parent = nullptr);

    MapaDron::Tipo Tipo() const { return m_tipo; }
    QString m_RutaArchivo;

    // Reads and analyses the photo at the grid pair in force; false with
    // the reason when it cannot be read (the cells held stay).
    bool ProcesarImagen(QString* error = nullptr);
    void PintarProteina();
    // The layout as a resize lays it out.
    void Refrescar();

    // What the window holds, for the commands, walks and tests.
    const MapaDron::Pintura& Pintura() const { return m_pintura; }
    const MapaDron::Cifras& Cifras() const { return m_cifras; }
    const std::vector<QString>& Clases() const { return m_aClases; }
    QSize ParDeRejilla() const { return {m_intCeldasX, m_intCeldasY}; }
    LienzoMapaDron* Lienzo() const { return m_lienzo; }
    QTreeWidget* Leyenda() const { return m_leyenda; }
    QStatusBar* Estado() const { return m_estado; }
    QLineEdit* EnergiaInicial() const { return m_energia; }
    QString TextoEtiqueta(const QString& nombre) const;
    std::vector<std::pair<QString, double>> Espectro() const;
    bool TieneVegetacion() const { return m_hayVegetacion; }
    // The thirteen values the mineral windows hand over: protein, the two
    // fibres of the last vegetation cell, then the labels' means.
    double m_dProteina() const { return m_cifras.ultima.proteina; }
    double m_dFibraDetergenteNeutra() const { return m_cifras.ultima.fdn; }
    double m_dFibraDetergenteAcida() const { return m_cifras.ultima.fda; }
    std::array<double, MapaDron::kMinerales> MediasEtiquetas() const;

    void cmdZoomIn_Click();
    void AmpliarSeleccion();
    void cmdZoomOut_Click();
    void cmdRecalcular_Click();
    void cmdImagenOriginal_Click();
    void cmdCalibrarPostpastoreo_Click();
    void cmdGuardarResultado_Click();
    void cmdEnviar_Click();
    void cmdEspectro_Click();
    void cmdEliminarDatos_Click();
    void optVariable_Click(int indice);
    void fPotreroDron_Aceptar(const QDate& fecha, qint32 idPotrero);
    void fSelector_Aceptar(int indice);

private:
    QLabel* etiquetaValor(QWidget* lado, const QString& nombre, QGridLayout* g, int f, int c);
    QPushButton* botonLado(QWidget* lado, QVBoxLayout* columna, const QString& texto, const char* nombre,
                           void (frmMapaDron::*m)());
    void construirValores(QWidget* lado, QVBoxLayout* columna);
    void construirMinerales(QWidget* lado, QGridLayout* valores);
    void construirBotones(QWidget* lado, QVBoxLayout* columna);
    void construirLeyenda(QWidget* lado, QVBoxLayout* columna);
    void construirOcultos(QWidget* lado, QVBoxLayout* columna);
    QStatusBar* construirEstado();
    bool PintarClases(int x1, int x2, int y1, int y2);
    void ConfigurarGrafica();
    void MostrarLienzo();
    void Presionado(const QPoint& pos);
    void Movido(const QPoint& pos);
    void Soltado(const QPoint& pos);
    std::optional<double> NumeroDe(QLineEdit* caja) const;
    void GuardarAforo(const QDate& fecha, qint32 idPotrero);
    void EntregarMineralesV3();

    MapaDron::Tipo m_tipo;
    const MapaDron::Perfil& m_perfil;
    int m_intVariable = 0;
    int m_intCeldasX = 200;
    int m_intCeldasY = 200;
    int m_intXInicial = 0, m_intYInicial = 0, m_intXFinal = 0, m_intYFinal = 0;
    RejillaDron m_aCeldas;
    std::vector<QString> m_aClases;
    QString m_sVineta;
    bool m_bCargando = false;
    bool m_hayVegetacion = false;
    MapaDron::Pintura m_pintura;
    MapaDron::Cifras m_cifras;
    std::array<bool, MapaDron::kMaxClases> m_visibles{};
    std::vector<MapaDron::Punto> m_recuadro;

    LienzoMapaDron* m_lienzo = nullptr;
    QTreeWidget* m_leyenda = nullptr;
    QSlider* m_modulador = nullptr;
    QLineEdit* m_energia = nullptr;
    QLineEdit* m_materiaSeca = nullptr;
    std::map<QString, QLabel*> m_etiquetas;
    std::array<QRadioButton*, MapaDron::kMinerales> m_opciones{};
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QStatusBar* m_estado = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QLabel* m_aviso = nullptr;
    QPointer<frmPotreroDron> fPotreroDron;
    QPointer<frmAnalisisSelector> fSelector;
};

// The four windows, each the frame over its own data.
class frmGraficaDronAforo : public frmMapaDron {
    Q_OBJECT
public:
    explicit frmGraficaDronAforo(QWidget* p = nullptr) : frmMapaDron(MapaDron::Tipo::Aforo, p) {}
};
class frmGraficaDronCO2 : public frmMapaDron {
    Q_OBJECT
public:
    explicit frmGraficaDronCO2(QWidget* p = nullptr) : frmMapaDron(MapaDron::Tipo::CO2, p) {}
};
class frmGraficaDronMineral : public frmMapaDron {
    Q_OBJECT
public:
    explicit frmGraficaDronMineral(QWidget* p = nullptr) : frmMapaDron(MapaDron::Tipo::MineralV3, p) {}
};
class frmGraficaDronMineralQuimico : public frmMapaDron {
    Q_OBJECT
public:
    explicit frmGraficaDronMineralQuimico(QWidget* p = nullptr) : frmMapaDron(MapaDron::Tipo::MineralV4, p) {}
};
