#pragma once

#include <QWidget>

class CajaFecha;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// "Asistente Generación Videodata": up to five indicators of one family,
// the main one, the end date and 2 to 48 periods, a delay for each further
// indicator and the secondary axis; the finish generates the chart and
// opens a fresh player.
class frmSeleccionVideodata : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmSeleccionVideodata");
    static constexpr int kMaximo = 5;

    explicit frmSeleccionVideodata(QWidget* parent = nullptr);

    // The family's indicators (6: all), in code order.
    void InicializarFormulario(int familia);
    int pagina() const;

    QTreeWidget* lvwIndicadores = nullptr;
    QTreeWidget* lvwIndicadoresSeleccionados = nullptr;
    QPushButton* cmdAgrega = nullptr;
    QPushButton* cmdQuita = nullptr;
    QComboBox* cboIndicadorPrincipal = nullptr;
    CajaFecha* dtpFechaFinal = nullptr;
    QLineEdit* txtNumeroPeriodos = nullptr;
    QLineEdit* txtPeriodicidad = nullptr;
    QComboBox* cboPeriodicidad = nullptr;
    QLabel* lblIndicador[4] = {};
    QLineEdit* txtRetardoIndicador[4] = {};
    QTreeWidget* lvwIndicadoresEjeY = nullptr;
    QTreeWidget* lvwIndicadoresEjeYSecundario = nullptr;
    QPushButton* cmdAgregaEjeYSecundario = nullptr;
    QPushButton* cmdQuitaEjeYSecundario = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnSiguiente = nullptr;
    QPushButton* btnTerminar = nullptr;

private:
    QWidget* construirPeriodos();
    QWidget* construirRetardos();
    void construirBotones();
    void conectar();
    bool ValidarPagina();
    void PrepararPagina();
    void siguiente();
    void anterior();
    void terminar();
    void mover(QTreeWidget* desde, QTreeWidget* hacia, int limite);
    bool aviso(const QString& texto, QWidget* foco);

    QStackedWidget* m_paginas = nullptr;
    int m_familia = 0;
};
