#pragma once

#include <QDialog>
#include <QList>

class CajaFecha;
class QLabel;
class QListWidget;
class QPushButton;

namespace basListados::inline camino { struct EstadoListado; struct FiltroAnalisis; }

namespace basListados::campo {

// "Filtro": the period and the paddocks of the pasture-analysis listings
// (96, 102, 103, 104). It opens with the paddocks of the filter's text
// ticked; from the paddock map's chooser only the dates show and its
// paddock is the answer. Aceptar stores the period and the ticked paddocks; Cancelar,
// Escape and the close box stop the run and keep both as they were.
class frmBromatologicoFiltro : public QDialog {
    Q_OBJECT
public:
    frmBromatologicoFiltro(EstadoListado& estado, basListados::FiltroAnalisis& filtro, QWidget* parent = nullptr);

    CajaFecha* DPInicial = nullptr;
    CajaFecha* DPProyeccion = nullptr;
    QLabel* lblTituloLista = nullptr;
    QListWidget* lstPotreros = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptar_Click();
    void reject() override;

private:
    EstadoListado& m_estado;
    basListados::FiltroAnalisis& m_filtro;
    bool m_aceptado = false;
};

// "Filtro labores en potreros": the period, paddocks and labours of the
// paddock labours listing (25). Aceptar stores the period and hands back
// both choices; Cancelar, Escape and the close box stop the run.
class frmLaboresFiltro : public QDialog {
    Q_OBJECT
public:
    explicit frmLaboresFiltro(EstadoListado& estado, QWidget* parent = nullptr);

    CajaFecha* DPInicial = nullptr;
    CajaFecha* DPProyeccion = nullptr;
    QListWidget* lstPotreros = nullptr;
    QListWidget* lstEventos = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    QString sIdPotreros;
    QString sIdLabores;

    void cmdAceptar_Click();
    void reject() override;

private:
    EstadoListado& m_estado;
    bool m_aceptado = false;
};

// The ticked items' numbers of a check list, in list order.
QList<qint32> MarcadosLista(const QListWidget* lista);

}  // namespace basListados::campo
