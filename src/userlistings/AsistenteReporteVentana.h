#pragma once

#include "userlistings/AsistenteReporte.h"

#include <QWidget>

#include <memory>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace personalizado {

// The frame both report wizards share: the saved-report list, the
// parameters (over time) or the category and the final date (by category),
// the line grid, the save question and the four buttons. The lines are
// written as they are chosen; "Terminar" saves the header, computes the
// report and shows its page.
class AsistenteReporteVentana : public QWidget {
    Q_OBJECT
public:
    using Clase = personalizado::AsistenteReporte::Clase;

    QStackedWidget* picPaso = nullptr;
    QListWidget* lstInformes = nullptr;
    QListWidget* lstVariableCategorica = nullptr;  // by category
    CajaFecha* dtpFechaFinal = nullptr;
    QLineEdit* txtNumeroPeriodos = nullptr;        // over time
    QLineEdit* txtPeriodicidad = nullptr;
    QComboBox* cboPeriodicidad = nullptr;
    QTabBar* tbReporte = nullptr;
    QTableWidget* grdDatos = nullptr;
    QCheckBox* chkGuardarInformePersonalizado = nullptr;
    QLineEdit* txtNombreInformePersonalizado = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdTerminar = nullptr;

    int paso() const { return m_paso; }
    personalizado::AsistenteReporte& logica() { return m_a; }

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdTerminar_Click();

protected:
    AsistenteReporteVentana(Clase clase, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* construirBienvenida();
    QWidget* construirParametros();
    QWidget* construirCategoria();
    QWidget* construirFecha();
    QWidget* construirLineas();
    QWidget* construirGuardar();

    bool porTiempo() const { return m_a.clase() == Clase::PorTiempo; }
    int pasoLineas() const { return porTiempo() ? 2 : 3; }
    void mover(int delta);
    bool OperacionesAsistente();
    void CargarInformesGuardados();
    void SeleccionarListado();
    void AlistarRejillaFiltros();
    void lineaElegida(int fila);
    void quitarLinea();
    void menuInformes(const QPoint& p);
    qint32 categoria() const;
    // The screens as the header takes them; false (message shown) when a
    // number does not read.
    bool parametros(personalizado::AsistenteReporte::Parametros& p);
    bool guardarCabecera(bool temporal);
    bool mostrarTexto(const QString& texto);

    personalizado::AsistenteReporte m_a;
    int m_paso = 0;
    bool m_retener = false;
    bool m_cargando = false;
    bool m_corriendo = false;
};

}  // namespace personalizado
