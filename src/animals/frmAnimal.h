#pragma once

#include "animals/FichaAnimal.h"
#include "animals/EditorEventos.h"
#include "animals/MedicionesAnimal.h"
#include "animals/SaludAnimal.h"
#include "core/grid/XArrayDB.h"

#include "core/ui/CajaFecha.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ChartControl;
class QCheckBox;
class QComboBox;
class QFont;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class SelectorFecha;
class DataGrid;
struct CancelArgs;
struct ColUpdateArgs;

// "Animales": the card of one animal. The selector at the top chooses the
// animal ("(Nuevo)" first); the record tab ("Reseña") shows and saves its
// record through FichaAnimal; the tab strip holds the fixed tabs, a male's
// four tabs and a female's calving tabs ("Parto 1"... keyed "Parto01"...).
//
// The window is thin: what it reads, checks and writes is FichaAnimal's. The
// windows of areas above this one (the exits window, the entry window's
// category rule) are reached through the hooks the shell gives.
//
// Its definition is split by tab: frmAnimal.cpp (opening, layout, the tab
// strip, commands), frmAnimalResena.cpp (the record tab), frmAnimalParto.cpp
// (the calving tabs), frmAnimalRejillas.cpp (the location, health, event and
// measurement grids); ControlesAnimal.h holds what they share.
class frmAnimal : public QWidget {
    Q_OBJECT

public:
    explicit frmAnimal(QWidget* parent = nullptr);
    ~frmAnimal() override;

    static constexpr const char* kNombre = "frmAnimal";

    // What the window needs of the areas above it.
    struct Enlaces {
        // The entry window's category rule (birth, sex -1/0, number).
        FichaAnimal::CalculoCategoria categoria;
        // Opens the exits window on the animal's first exit (animal, exit-date
        // text, exit reason); it calls `aceptada` when the user accepts the
        // exit there.
        std::function<void(frmAnimal*, qint64 idAnimal, const QString& fechaSalida, qint64 motivoSalida,
                           std::function<void()> aceptada)>
            abrirSalidas;
        // Opens the event-entry window on the event type of a ribbon command
        // (the "..." buttons of the calving tab).
        std::function<void(int idComando)> abrirEntrada;
        // The supplies ledger's removal of a deleted treatment's exit; none
        // installed: no exit is looked for.
        SaludAnimal::QuitarSalida quitarSalidaKardex;
        // The chip read from the RFID reader (the reader windows holding it
        // closed first): none when the user cancelled, else the code
        // (blank: accepted without one). Not installed: not available.
        std::function<std::optional<QString>(QWidget* padre)> capturarMicrochip;
        // The windows of later areas on the animal shown (number, selector
        // text): group memberships, genealogy page, valuation history, the
        // history listing. Not installed: not available.
        using Comando = std::function<void(qint64 idAnimal, const QString& texto)>;
        Comando abrirGrupos, abrirGenealogia, abrirValor, abrirHistoria;
    };
    static void setEnlaces(Enlaces enlaces);
    // Registers the single instance with the window manager and the opener of
    // basFunciones::CargarFichaAnimal.
    static void registrarVentana();
    // The main window's command: the window on "(Nuevo)".
    static frmAnimal* Abrir();

    // ---- Controls the walks and tests drive -------------------------------------------
    QComboBox* cboIdentifica() const { return m_cboIdentifica; }
    QTabBar* tabHistoria() const { return m_tabs; }
    QPushButton* cmdAceptar() const { return m_cmdAceptar; }
    QPushButton* cmdCancelar() const { return m_cmdCancelar; }
    QPushButton* cmdApply() const { return m_cmdApply; }
    QPushButton* cmdEliminar() const { return m_cmdEliminar; }
    QPushButton* cmdGrupos() const { return m_cmdGrupos; }
    QPushButton* cmdGenealogia() const { return m_cmdGenealogia; }
    QPushButton* cmdValor() const { return m_cmdValor; }
    QPushButton* cmdRaza() const { return m_cmdRaza; }
    QPushButton* cmdIdentifica() const { return m_cmdIdentifica; }
    QPushButton* cmdTrazabilidad() const { return m_cmdTrazabilidad; }
    QPushButton* ComdHistoria() const { return m_ComdHistoria; }
    QLineEdit* txtNumero() const { return m_txtNumero; }
    QLineEdit* txtNombre() const { return m_txtNombre; }
    QLineEdit* txtRaza() const { return m_txtRaza; }
    QLineEdit* txtCategoria() const { return m_txtCategoria; }
    QLineEdit* txtNumeroParto() const { return m_txtNumeroParto; }
    QLineEdit* txtFechaSalida() const { return m_txtFechaSalida; }
    QLineEdit* txtFechaDestete() const { return m_txtFechaDestete; }
    QLineEdit* txtMicrochip() const { return m_txtMicrochip; }
    QRadioButton* optSex(int i) const { return m_optSex[size_t(i - 1)]; }
    QCheckBox* chkPajilla() const { return m_chkPajilla; }
    QCheckBox* chkReprod() const { return m_chkReprod; }
    QComboBox* cboMotivoIngreso() const { return m_cboMotivoIngreso; }
    QComboBox* cboMotivoSalida() const { return m_cboMotivoSalida; }
    QComboBox* cboPadre() const { return m_cboPadre; }
    QComboBox* cboMadre() const { return m_cboMadre; }
    QLineEdit* txtAsociacionPadre() const { return m_txtAsociacionPadre; }
    // The calving tab's panel: its boxes and lists by name (txtFechaParto,
    // cboServicioParto...).
    QWidget* panelParto() const { return m_panelParto; }
    QPushButton* cmdBorrar() const { return m_cmdBorrar; }
    QPushButton* cmdGrafSalud() const { return m_cmdGrafSalud; }
    // The measurement grid of a male's Peso, Lana and P.Escrotal tabs.
    DataGrid* grdAlturaSacro() const { return m_grdAlturaSacro; }
    // The chart above it: the measurements against age, shown in place of
    // the no-data label; a double click switches line and bars.
    ChartControl* chartPerimetro() const { return m_chartPerimetro; }
    QLabel* lblNoGraf() const { return m_lblNoGraf; }

    // Keys of the tab strip, in order.
    QStringList clavesPestanas() const;
    // The calving number of a calving tab's key: every digit after "Parto".
    static int NumeroParto(const QString& clave);

    // ---- Operations ---------------------------------------------------------------
    void LeeIdentificaciones();
    // `pasoSinNombre`: see Padres (the record tab's preparation passes its step).
    void cargarCombosPadres(int pasoSinNombre = 0);
    void cargarComboPadre();
    void cargarComboMadre();
    // Puts the window in the mode of the selected entry and loads it.
    void cboIdentifica_LostFocus();
    // Selects the animal by number and loads it; false when it is not listed.
    bool seleccionarAnimal(qint64 idAnimal);
    void AlistarResenaAnimal();
    void BorraDatosResena();
    void txtNumeroParto_Change(const QString& texto);
    // "Grabar"; true when nothing was left unsaved.
    bool cmdApply_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdEliminar_Click();
    void cmdRaza_Click();
    // A click on a parent's breed box: the breed window for that parent;
    // without a parent chosen, a message and the focus on the parent's list.
    void txtRazaMadre_Click();
    void txtRazaPadre_Click();
    // The photo page of the animal shown, in the shared page window.
    void cmdIdentifica_Click();
    void cmdTrazabilidad_Click();
    // Places the open event-entry window over this one: offsets from this
    // window's top and left, width and height, all in twips.
    void DimensionarFrmDatos(int arriba, int izquierda, int ancho, int alto);
    // "..." beside the chip: the chip read from the reader, then the name prefix.
    void cmdCapturarMicrochip_Click();
    void ErrCambiarIdAnimal();
    QPushButton* cmdCapturarMicrochip() const { return m_cmdCapturarMicrochip; }
    QLineEdit* txtColor() const { return m_txtColor; }
    QLineEdit* txtRazaMadre() const { return m_txtRazaMadre; }
    QLineEdit* txtRazaPadre() const { return m_txtRazaPadre; }
    void cmdBorrar_Click();
    // "..." beside the dam or the sire: a parent known only by reference.
    void cmdPadreReferencia_Click(bool hembra);
    void optSex_Click(int index);
    void mostrarCategoria(bool macho, const QString& procedimiento, int paso = 0);
    void tabHistoria_Click();
    // The exits window accepted the first exit: the save runs again, without
    // a second value dialog.
    void fEntrada_Aceptar();
    // Loads another animal through the selector (refilled once when it is
    // not listed); false when it is not in the farm.
    bool irAAnimal(qint64 idAnimal);
    void irAPadre(QComboBox* padre);
    void lblMadre_Click();
    void lblPadre_DblClick();
    void lblCria_Click();
    void cboCriaParto_Click();
    // The offspring born on `fecha` offered to the dam shown; the calving
    // summary is read again after the dialog.
    void MostrarCriasCandidatas(const QDate& fecha);
    // "Vincular Cría": the candidates of the shown calving's date.
    void cmdVincularCria_Click();
    // "Lact. Act.": refused with a message when the calving has no milk
    // recordings; the chart itself is not available yet.
    void cmdGrafLecheActual_Click();
    // The lactation chart of one calving ("Lact. Act.").
    void GraficaLecheParto(int parto);
    // Enter in the offspring list: the chosen offspring leaves the shown calving.
    void cboCriaParto_Enter();
    // Saves the record tab when its checks pass; true when it committed.
    bool ValidaResena();
    // Fills the calving tab's panel for calving `parto`.
    void CargarDatosParto(int parto);
    // The past-event editor over the calving panel: the rows of one event
    // type ("Servicios", "Palpaciones", "Abortos", "Peso", "Lana",
    // "Condicion", "Leche", "Secado") of the shown calving's period.
    void EditarDatos(const QString& tipo, int parto);
    DataGrid* grdEditar() const { return m_grdEditar; }
    bool editorAbierto() const;
    DataGrid* grdLocaliza() const { return m_grdLocaliza; }
    void AlistaRejillaLocalizacion();
    // Loads the measurement grid with the animal's rows of that kind.
    void AlistaRejillaMediciones(MedicionesAnimal::Tipo tipo);
    // Draws the shown kind of measurement into ChartPerimetro; false when the
    // animal has none (GraficaMacho, GraficaMachoLana).
    bool GraficaMedicion(MedicionesAnimal::Tipo tipo);
    void ChartPerimetro_DblClick();
    // The event grid of the ultrasound, fertility, preventive and curative tabs.
    DataGrid* grdDatos() const { return m_grdDatos; }
    void AlistaRejillaSalud(SaludAnimal::Tipo tipo);
    // strTablaRejilla: the grid key of the rows the event grid holds.
    const QString& tablaRejilla() const { return m_tablaRejilla; }

signals:
    // A save placed the animal in a paddock or moved its first stay: the
    // paddock workspace, when open, shows it again.
    void PastoreoCambiado(qint64 idAnimal);

protected:
    void closeEvent(QCloseEvent* e) override;

    // The charts of the history tab (frmAnimalGraficos.cpp).
    void cmdGrafPeso_Click();
    void cmdCriaGrafPeso_Click();
    void cmdGrafCondicion_Click();
    void cmdGrafLana_Click();
    void cmdGrafPersistencia_Click();
    void cmdGrafLeche_Click();
    void cmdGrafSalud_Click();
    void GraficaPesaje(qint64 idAnimal, const QString& nombre);
    void GraficaReproduccion();

private:
    void construir();
    // A grid filled row by row, a caption beside its control.
    struct Rejilla;
    QWidget* construirResena();
    void construirResenaIdentidad(Rejilla& r);
    void construirResenaPadres(Rejilla& r);
    void razaPadre_Click(QComboBox* cbo, QLineEdit* raza, const QString& aviso);
    void construirResenaSexo(Rejilla& r);
    void construirResenaIngreso(Rejilla& r);
    void construirResenaOrigen(Rejilla& r);
    void construirResenaBotones(Rejilla& r);
    QWidget* construirParto();
    void construirPartoDatos(Rejilla& r, const QFont& fija);
    QGroupBox* construirPartoLeche(QWidget* p, const QFont& fija);
    void construirPartoEntradas(Rejilla& r);
    void marcarEditoresParto(QWidget* p);
    QWidget* construirMediciones();
    void grdAlturaSacro_BeforeColUpdate(ColUpdateArgs& args);
    void grdAlturaSacro_BeforeUpdate(CancelArgs& args);
    void grdAlturaSacro_BeforeDelete(CancelArgs& args);
    QWidget* construirSalud();
    void grdDatos_BeforeColUpdate(ColUpdateArgs& args);
    void grdDatos_BeforeUpdate(CancelArgs& args);
    void grdDatos_BeforeDelete(CancelArgs& args);
    void grdDatos_ButtonClick(int col);
    QWidget* construirEditor();
    QWidget* construirLocaliza();
    void grdLocaliza_BeforeColUpdate(ColUpdateArgs& args);
    void grdLocaliza_BeforeUpdate(CancelArgs& args);
    void grdLocaliza_BeforeDelete(CancelArgs& args);
    void cerrarEditor();
    void grdEditar_BeforeColUpdate(ColUpdateArgs& args);
    void grdEditar_AfterColEdit(int colIndex);
    void grdEditar_BeforeUpdate(CancelArgs& args);
    void grdEditar_BeforeDelete(CancelArgs& args);
    EditorEventos::Fila filaEditor(int fila) const;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void conectarCambios();
    void marcarCambio();
    FichaAnimal::Resena leerResena() const;
    void mostrar(const FichaAnimal::Cargada& k);
    void llenarListas();
    void ponerPestanasSexo(bool macho);
    void quitarPestanasParto();
    void agregarPestanaParto(int numero);
    void seleccionarPestana(int indice);
    void enfocar(const QString& campo);
    void construirBotonesGraficos(QWidget* panel, QGridLayout* g, int fila);
    int partoActual() const;
    void noDisponible();
    bool grabar(bool desdeSalidas);

    QComboBox* m_cboIdentifica = nullptr;
    QLineEdit* m_txtCategoria = nullptr;
    QWidget* m_frmEdad = nullptr;
    QLineEdit* m_txtEdadAnios = nullptr;
    QLineEdit* m_txtEdadMeses = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    QPushButton* m_cmdApply = nullptr;
    QPushButton* m_cmdEliminar = nullptr;
    QPushButton* m_cmdGrupos = nullptr;
    QPushButton* m_cmdGenealogia = nullptr;
    QPushButton* m_cmdValor = nullptr;
    QPushButton* m_cmdIdentifica = nullptr;
    QPushButton* m_cmdTrazabilidad = nullptr;
    QPushButton* m_ComdHistoria = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_paneles = nullptr;
    QLabel* m_aviso = nullptr;
    QWidget* m_panelParto = nullptr;
    QPushButton* m_cmdBorrar = nullptr;
    QPushButton* m_cmdGrafSalud = nullptr;
    QWidget* m_panelMediciones = nullptr;
    DataGrid* m_grdAlturaSacro = nullptr;
    QLabel* m_lblNoGraf = nullptr;
    ChartControl* m_chartPerimetro = nullptr;
    XArrayDB m_mediciones;
    QWidget* m_panelEditor = nullptr;
    QWidget* m_panelLocaliza = nullptr;
    DataGrid* m_grdLocaliza = nullptr;
    XArrayDB m_estancias;
    QWidget* m_panelSalud = nullptr;
    DataGrid* m_grdDatos = nullptr;
    XArrayDB m_salud;
    SaludAnimal::Tipo m_tipoSalud = SaludAnimal::Tipo::Preventiva;
    QString m_tablaRejilla;
    DataGrid* m_grdEditar = nullptr;
    XArrayDB m_eventos;
    QString m_tipoEditor;                             // strTablaRejilla while the editor is open
    std::vector<EditorEventos::Fila> m_filasEditor;   // the rows as read, by grid row
    int m_filaBorrada = -1;
    MedicionesAnimal::Tipo m_tipoMedicion = MedicionesAnimal::Tipo::Peso;

    QLineEdit *m_txtNumero = nullptr, *m_txtNombre = nullptr, *m_txtAsociacion = nullptr, *m_txtMicrochip = nullptr,
              *m_txtFamilia = nullptr, *m_txtColor = nullptr, *m_txtPuntaje = nullptr, *m_txtRaza = nullptr, *m_txtRazaPadre = nullptr, *m_txtRazaMadre = nullptr,
              *m_txtAsociacionPadre = nullptr, *m_txtAsociacionMadre = nullptr, *m_txtEdadEmbrion = nullptr,
              *m_txtNumeroParto = nullptr;
    QTextEdit* m_txtComentarios = nullptr;
    // The exit and weaning dates: empty until there is one.
    CajaFecha *m_txtFechaDestete = nullptr, *m_txtFechaSalida = nullptr;
    SelectorFecha *m_dtpNacimiento = nullptr, *m_dtpIngresoSistema = nullptr, *m_dtpIngresoGranja = nullptr,
                  *m_dtFechaCastrado = nullptr, *m_dtFechaParto = nullptr;
    QLabel* m_lblFechaNacimiento = nullptr;
    QLabel* m_lblParto = nullptr;
    std::array<QRadioButton*, 2> m_optSex{};
    QCheckBox *m_chkPajilla = nullptr, *m_chkReprod = nullptr, *m_chkCastrado = nullptr, *m_chkEmbrion = nullptr,
              *m_chkPresente = nullptr;
    QComboBox *m_cboPadre = nullptr, *m_cboMadre = nullptr, *m_cboMadreReceptora = nullptr, *m_cboMotivoIngreso = nullptr,
              *m_cboMotivoSalida = nullptr, *m_cboTipoParto = nullptr, *m_cmbTipoConcepcion = nullptr,
              *m_cmbTipoDestete = nullptr, *m_cmbPosicionPrefijo = nullptr, *m_cmbPosConsLetra = nullptr,
              *m_cmbPosicIdentif = nullptr;
    QWidget* m_fraTransferencia = nullptr;
    QWidget* m_fraSexo = nullptr;
    QPushButton* m_cmdRaza = nullptr;
    QPushButton* m_cmdCapturarMicrochip = nullptr;

    FichaAnimal::Estado m_estado;
    bool m_cargando = false;   // handlers raised while the window fills itself set no flag
    qint64 m_idCargado = -1;   // the selector's entry loaded last (0 "(Nuevo)")
    bool m_grabado = false;    // bGrabado
    bool m_recargarLocaliza = false;  // a stay was reopened and the farmer has not moved since
    bool m_salidaPendiente = false;  // the exits window is recording the first exit
};
