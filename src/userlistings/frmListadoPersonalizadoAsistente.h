/*
 * Declares the listing wizard's window: a public set of widget pointers, the four button handlers
 * and the private builders and loaders behind them. The window keeps the step number, two flags
 * and two string lists itself, and holds the listing logic in a separate AsistenteListado object
 * that it owns and hands out through logica(). Widgets and logic are only forward-declared, so a
 * source file that uses their members must include their full headers.
 */
#pragma once

#include <QWidget>

#include <memory>

class CajaFecha;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace personalizado {
class AsistenteListado;

// "Asistente de listados personalizados": eight steps that open or start a
// listing design, choose its saved filters and fields (written at once),
// their order, grouping and sort, and whether to save it; "Terminar" runs
// it into a listing window or a workbook.
class frmListadoPersonalizadoAsistente : public QWidget {
    Q_OBJECT
public:
    static inline const char* kNombreVentana = "frmListadoPersonalizadoAsistente";

    explicit frmListadoPersonalizadoAsistente(QWidget* parent = nullptr);
    // Must be defined where AsistenteListado is a complete type: m_a deletes it, and a destructor
    // defaulted here would not compile against the forward declaration.
    ~frmListadoPersonalizadoAsistente() override;

    QStackedWidget* picPaso = nullptr;
    QListWidget* lstListados = nullptr;
    CajaFecha* dtpFechaFinal = nullptr;
    QCheckBox* chkPresentesNoPresentes = nullptr;
    QCheckBox* chkExcel = nullptr;
    QTabBar* tbFiltro = nullptr;
    QTableWidget* grdDatos = nullptr;
    QTabBar* tbCampos = nullptr;
    QTableWidget* grdCampos = nullptr;
    QListWidget* lstOrdenCampos = nullptr;
    QPushButton* cmdUP = nullptr;
    QPushButton* cmdDown = nullptr;
    QLabel* lblMensajeOrdenCampos = nullptr;
    QListWidget* lstAgrupamientos = nullptr;
    QListWidget* lstAgrupamientosActivos = nullptr;
    QPushButton* cmdActivarAgrupamiento = nullptr;
    QPushButton* cmdDesactivarAgrupamiento = nullptr;
    QListWidget* lstOrdenamientos = nullptr;
    QListWidget* lstOrdenamientosActivos = nullptr;
    QPushButton* cmdActivarOrdenamiento = nullptr;
    QPushButton* cmdDesactivarOrdenamiento = nullptr;
    QCheckBox* chkGuardarInformePersonalizado = nullptr;
    QLineEdit* txtNombreListadoPersonalizado = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdTerminar = nullptr;

    int paso() const { return m_paso; }
    // The reference belongs to the window and must not be kept beyond its life.
    personalizado::AsistenteListado& logica() { return *m_a; }

    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdCancel_Click();
    void cmdTerminar_Click();

protected:
    // Sees only the events of objects this window was installed on as a filter; returning true
    // stops the event from reaching them.
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* construirBienvenida();
    QWidget* construirFecha();
    // `tab` and `grid` are references to pointers, so the builder can fill the caller's own
    // fields; the signature fits both tbFiltro with grdDatos and tbCampos with grdCampos.
    QWidget* construirRejilla(QTabBar*& tab, QTableWidget*& grid, const QString& pestana, int columnas);
    QWidget* construirOrden();
    // The four references work as in construirRejilla, and fit the grouping and the sorting
    // widgets alike.
    QWidget* construirPar(const QString& texto, QListWidget*& libres, QListWidget*& activos, QPushButton*& activar,
                          QPushButton*& desactivar, const QString& nombre);
    QWidget* construirGuardar();

    bool OperacionesAsistente();
    void CargarInformesGuardados();
    void SeleccionarListado();
    void AlistarRejillaFiltros();
    void AlistarRejillaCampos();
    void CargarOrdenCampos(int seleccionado);
    void MoverOrden(int direccion);
    void CargarAgrupamientos();
    void CargarOrdenamientos();
    void eliminarListado();
    void menuListados(const QPoint& p);
    void quitarFila(QTableWidget* grid);

    std::unique_ptr<personalizado::AsistenteListado> m_a;
    int m_paso = 0;
    bool m_cargando = false;
    bool m_corriendo = false;
    QStringList m_agrupamientos, m_ordenamientos;
};

// The ribbon's "Listado": one wizard, shown beside the other windows.
void AbrirListadoPersonalizadoAsistente(QWidget* principal);

}  // namespace personalizado
