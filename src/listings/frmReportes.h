#pragma once

#include "listings/custom/AsistenteReportes.h"

#include <QDialog>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace basListados {

// The criteria wizard "Informes", thin over AsistenteReportes: one window
// per use, modal. Closing it any way but "Terminar" cancels.
class frmReportes : public QDialog {
    Q_OBJECT
public:
    explicit frmReportes(EstadoListado& estado, QWidget* parent = nullptr, bool cargarFiltro = false,
                         bool guardarFiltro = false, qint32 idFiltroPersonalizado = -1);
    ~frmReportes() override;

    // Shows a new wizard modally over the active window; returns once it has
    // finished or been cancelled, with its work done.
    static void Mostrar(EstadoListado& estado);

    AsistenteReportes& asistente() { return *m_asistente; }

    QStackedWidget* picPaso = nullptr;
    std::array<QRadioButton*, 3> optTipo{};
    std::array<QCheckBox*, 3> chkCapitulo{};
    QTabBar* tabSubSistema = nullptr;
    QTabBar* tabCualitativos = nullptr;
    QListWidget* lstIncluir = nullptr;
    QGroupBox* Frame4 = nullptr;
    std::array<QWidget*, 3> picCuantitativos{};  // PicPoblacion, PicReproduccion, PicProduccion
    QGroupBox* frameFiltroKardex = nullptr;
    std::array<QRadioButton*, 2> optPreventivaCurativa{};
    QCheckBox* chkGuardar = nullptr;
    QLineEdit* txtNombre = nullptr;
    QCheckBox* chkInvertirSeleccion = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdTerminar = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;  // the close box: unloading only
    // No default button: Enter presses only a button in focus.
    void keyPressEvent(QKeyEvent* e) override;

public slots:
    void reject() override;  // Escape and "Cancelar"

private:
    QWidget* crearPaso1();
    QWidget* crearPaso2();
    QTabBar* crearSubsistemas();
    QGroupBox* crearCualitativos();
    QGroupBox* crearCuantitativos();
    QGroupBox* crearFiltroKardex();
    void conectarPaso2();
    QWidget* crearPaso3();
    QWidget* crearPaso5();
    QWidget* crearPanel(const QString& subsistema);
    void mostrarPaso();
    void mostrarSubsistema();
    void mostrarLista();
    void mostrarCajas();
    void cmdTerminar_Click();
    int cajaDe(QObject* o, int* indice) const;

    std::unique_ptr<AsistenteReportes> m_asistente;
    std::array<std::array<QLineEdit*, 3>, 12> m_cajas{};
    bool m_pintando = false;
    bool m_terminado = false;
    bool m_cerrando = false;
};

}  // namespace basListados
