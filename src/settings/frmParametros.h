#pragma once

#include "core/AtraparErrores.h"
#include "settings/ModeloSuplementacion.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class ChartControl;
class DataGrid;
class GridValueItems;
class QCheckBox;
class QComboBox;
class CajaFecha;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct CancelArgs;
namespace adodb {
class Recordset;
}

// "Parámetros generales": the farm-wide parameters on seventeen pages behind
// one tab strip. The window is a frame over the page stores of this area; it
// decides only when each page is loaded and saved:
//   - entering a tab loads its page from the file (what was typed and not
//     saved is replaced);
//   - leaving "Suplementación" or "Productividad" saves that page, and so
//     does "Aceptar" while one of them is selected; "Aceptar" on "Otros
//     parámetros" stores the e-mails;
//   - category names and limits and the zootechnical constants are stored
//     when the focus leaves each box; a refused value keeps the focus;
//   - closing (close box, Esc or "Aceptar") on "Valorización" stores the
//     salvage values and commits a pending table row, whose refusal keeps
//     the window open; other pages store nothing on closing.
// Qt's tab bar has no "before change" and does not take the focus from a box,
// so the change handler first runs the focused box's leave check (a refusal
// keeps the old tab), then saves the page being left, then loads the new one.
class frmParametros : public QDialog {
    Q_OBJECT
public:
    explicit frmParametros(QWidget* parent = nullptr);
    ~frmParametros() override;

    // Ribbon command 1448: opens the window modally over `principal`, or only
    // gives it the focus when it is already shown.
    static frmParametros* mnuHeParam_Click(QWidget* principal);
    static frmParametros* abierta();
    // "Subir datos excel": the value-table load the main window installs;
    // none installed, the button says it is not available.
    static std::function<void(QWidget* padre)>& SubirExcel();

    QTabBar* tabParam() const { return m_tabs; }
    QString claveSeleccionada() const;
    void seleccionar(const QString& clave);
    QWidget* pagina(const QString& clave) const;

    // Pages' widgets the tests and walks reach.
    DataGrid* grdValoriza() const { return m_grdValoriza; }
    ChartControl* ChartValor() const { return m_chart; }
    QTreeWidget* tvwEconomia() const { return m_tvwEconomia; }
    // Found in the tree itself: the menu host adds and removes nodes.
    QTreeWidgetItem* nodoEconomia(const QString& clave) const;
    QTableWidget* grdTipoIdentificacion() const { return m_grdTipos; }
    QComboBox* cboTipoIdentificacion() const { return m_cboTipo; }
    QComboBox* cboIdentificacionAlterna() const { return m_cboAlterna; }
    DataGrid* grdPrefijRazas() const { return m_grdPrefijos; }
    DataGrid* grdAnnosLetras() const { return m_grdAnnos; }
    DataGrid* grdRazas() const { return m_grdRazas; }
    QCheckBox* chkIdPrefijos() const { return m_chkPrefijos; }
    QLabel* rotuloIntervalo(int i) const { return m_rotulos[i]; }

    // Loaders and savers the frame dispatches to.
    DataGrid* grdPreventiva(int plan) const { return m_grdPreventiva[plan]; }
    QCheckBox* chkGrabarMovimientosKardex() const { return m_chkKardex; }

    void CargarCategorias();
    void AlistarPreventiva();
    void CargarTitulos();
    void ArbolesInventario();
    QTreeWidget* tvwActividades() const { return m_tvwActividades; }
    QTreeWidget* tvwCategorias() const { return m_tvwCategorias; }
    // A drop of `nodo` (dragged from `origen`) on `destino` of either tree:
    // what a drag and drop does, callable without a mouse.
    void soltarCategoria(QTreeWidget* origen, QTreeWidgetItem* nodo, QTreeWidget* arbol, QTreeWidgetItem* destino);
    void AlistaValorizacion(bool hembra);
    void CargarSuplementacion();
    // The page has no trap of its own: a failure is reported under the
    // caller's procedure, whose answer decides.
    ResultadoPaso GrabarSuplementacion(const QString& procedimiento);
    void CargarIndices();
    void ArmaArbol();
    void AlistarKardex();
    void CargarProductividad();
    // False when a value was refused (`rechazado`) or the write failed.
    bool GrabarProductividad(bool* rechazado = nullptr);
    void CargarTiposIdentificacion();
    void CargarPrefijosYLetras();
    void CargarComboRazas(GridValueItems& razas);
    void cmdEditarRazas_Click();
    void cmdRegresarId_Click();
    void CargarParametrosDispositivos();
    void CargarOtros();
    bool GrabarOtros();
    void AlistarEstocastico();
    void CargarParametrosAnalisisAutomatico();

protected:
    void reject() override;
    // No default and no cancel button: Enter presses only a button in
    // focus, Esc leaves the window open.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    using AlSalir = std::function<bool()>;

    QWidget* construirCategorias();
    QWidget* construirValorizacion();
    QWidget* construirSuplementacion();
    QWidget* construirPreventiva();
    QWidget* construirTitulos();
    QWidget* construirInventario();
    QWidget* construirEcosistema();
    QWidget* construirIndices();
    QWidget* construirPuc();
    QWidget* construirContabilidad();
    QWidget* construirProductividad();
    QWidget* construirIdentificaciones();
    QWidget* construirPuertos();
    QWidget* construirOtros();
    QWidget* construirEstocastico();
    QWidget* construirAnalisisAutomatico();
    QWidget* construirDashboard();
    QWidget* construirPendiente(const QString& texto, const QString& boton = {});

    QLineEdit* caja(QWidget* padre, const QString& nombre, AlSalir alSalir = {});
    bool validarFoco();
    void tabParam_Click(int indice);
    void guardarAlSalirDe(const QString& clave);
    void cmdOK_Click();
    bool Form_Unload();
    void cerrar();

    void abrirTablasValor();
    void AlistaRejillaValor();
    void GraficaValor();
    void grdValoriza_BeforeUpdate(CancelArgs& a);
    bool hembraSeleccionada() const;
    void metodoElegido(bool porKilo);

    void alistarPlanPreventiva(int plan);
    void listasPreventiva();
    void preventiva_BeforeUpdate(int plan, CancelArgs& a);
    void nuevoTratamiento();
    void mostrarSuplementacion();
    void tipoEditado(int fila);
    void economiaClicDerecho(const QPoint& pos);
    void economiaExpandida(QTreeWidgetItem* item);
    void aplicarPuertos();
    void guardarEstocastico();

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_paginas = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QString m_claveActual;
    QHash<QObject*, AlSalir> m_alSalir;
    bool m_validando = false;
    bool m_cerrando = false;
    bool m_descargada = false;

    // Categorías
    std::array<QLineEdit*, 10> m_nombres{};
    std::array<QLineEdit*, 6> m_edades{};
    // Valorización
    QRadioButton* m_optEdad = nullptr;
    QRadioButton* m_optKilo = nullptr;
    QTabBar* m_tabSexo = nullptr;
    CajaFecha* m_dtpValorizacion = nullptr;
    DataGrid* m_grdValoriza = nullptr;
    QLineEdit* m_txtEdadSalvamento = nullptr;
    QLineEdit* m_txtValorSalvamento = nullptr;
    ChartControl* m_chart = nullptr;
    std::array<std::shared_ptr<adodb::Recordset>, 4> m_tablas;  // male kg, female kg, male age, female age
    // Suplementación
    ModeloSuplementacion m_sup;
    QHash<QLineEdit*, ModeloSuplementacion::Campo> m_camposSup;
    std::array<QLabel*, 4> m_rotulos{};
    std::array<QLabel*, 4> m_unidades{};  // "Lts./Kg." of each interval
    bool m_mostrandoSup = false;
    // Inventario
    QTreeWidget* m_tvwActividades = nullptr;
    QTreeWidget* m_tvwCategorias = nullptr;
    // Títulos, Ecosistema
    QCheckBox* m_chkMostrarLogo = nullptr;
    QCheckBox* m_chkMostrarTitulo = nullptr;
    QLineEdit* m_txtTitulo = nullptr;
    QLineEdit* m_txtLogo = nullptr;
    QLabel* m_imgLogo = nullptr;
    bool m_tituloModificado = false;
    CajaFecha* m_dtpFechaSincronizacion = nullptr;
    // Preventiva
    std::array<DataGrid*, 3> m_grdPreventiva{};
    QCheckBox* m_chkKardex = nullptr;
    // Otros Indices, Productividad, Otros, Contabilidad
    QHash<QString, QLineEdit*> m_indices;
    std::array<QLineEdit*, 7> m_productividad{};
    QLineEdit* m_txtCorreoPrincipal = nullptr;
    QLineEdit* m_txtCorreoSecundario = nullptr;
    QLineEdit* m_txtPeriodo = nullptr;
    // PUC
    QTreeWidget* m_tvwEconomia = nullptr;
    QHash<QString, QTreeWidgetItem*> m_nodos;
    // Identificaciones
    QTableWidget* m_grdTipos = nullptr;
    QComboBox* m_cboTipo = nullptr;
    QComboBox* m_cboAlterna = nullptr;
    bool m_cargandoTipos = false;
    QStackedWidget* m_panelesId = nullptr;
    QCheckBox* m_chkPrefijos = nullptr;
    DataGrid* m_grdPrefijos = nullptr;
    DataGrid* m_grdAnnos = nullptr;
    DataGrid* m_grdRazas = nullptr;
    // Puertos
    QComboBox* m_cboPuertoSensor = nullptr;
    QComboBox* m_cboPuertoBascula = nullptr;
    QComboBox* m_cboVelocidadSensor = nullptr;
    QComboBox* m_cboVelocidadBascula = nullptr;
    QComboBox* m_cboDispositivoSensor = nullptr;
    QComboBox* m_cboDispositivoBascula = nullptr;
    QLineEdit* m_txtTiempoEspera = nullptr;
    // Búsqueda de Patrones, Inteligencia Artificial
    QWidget* m_panelEstocastico = nullptr;
    QWidget* m_paginaDashboard = nullptr;  // the installed tab's page, when there is one
    std::array<QLineEdit*, 7> m_paa{};

    static QPointer<frmParametros> s_abierta;
};
