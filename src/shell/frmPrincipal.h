#pragma once

#include <QMainWindow>
#include <QPointer>

#include "core/ui/frmInforme.h"

class CommandDispatcher;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class Ribbon;

// The program's main window: an MDI window with the ribbon as its only menu,
// the status bar (panels "Mensajes", "Valor", "TotalAnimales") and the start page. It starts and ends the
// program and owns the farm file: opening, creating, closing, backing up,
// restoring, refreshing the traceability and exporting the error log.
//
// The farm itself lives in FarmHandles (both global handles) and FincaActual
// (name and path); this window only moves between the two menu states:
// "Inicial" while no farm is open, "Normal" while one is. A failed opening
// always ends in "Inicial" with the error shown.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);
    ~frmPrincipal() override;

    // "<farm> - Veskarol  .: Versión <label> :."; with no farm open it
    // starts at " - Veskarol".
    static QString captionFor(const QString& farmName);

    QMdiArea* mdiArea() const { return m_mdi; }
    Ribbon* ribbon() const { return m_ribbon; }
    CommandDispatcher* dispatcher() const { return m_dispatcher; }
    void showStatusMessage(const QString& text);
    QString statusMessage() const;
    // The menu state applied last ("Inicial" or "Normal").
    QString estadoMenus() const { return m_estado; }
    frmInforme* paginaInicio() const { return m_frmInicio; }

    // The section gates: true when the user created the section's password
    // (it opens at once) or typed it; false on a cancel.
    bool validarIngresoEconomia();
    bool validarIngresoContabilidad();
    // The guard of every economy or accounting command: the gate is asked
    // once per farm file, and a refusal or an error in it ends the command.
    bool entrarEconomia();
    bool entrarContabilidad();

    // A section's password was accepted for the farm file open now.
    bool bAutenticadoEconomia = false;
    bool bAutenticadoContabilidad = false;

    // Start-up (once per run) and the work of every activation.
    void MDIForm_Load();
    void MDIForm_Activate();

    // ---- Farm file commands ----------------------------------------------
    void mnuArAbrir_Click();                    // 400
    void mnuArCerrar_Click();                   // 401
    void mnuNueva_Click();                      // 402
    void SincronizacionSistemaCentralizado();   // 1433
    void GuardarReporteComo();                  // 403
    void mnuArActualizarVersionArchivo_Click(); // 405
    void mnuArActualizarVersionReporte_Click(); // 406
    void mnuArActualizarTrazabilidad_Click();   // 407
    void SacarCopiaExterna();                   // 409
    void RestaurarCopiaExterna();               // 410
    void mnuArImprimir_Click();                 // 411
    void mnuArSalir_Click();                    // 412
    void CompactarBaseDatos();                  // 413
    void MostrarPantallaInicial();              // 1444
    // The status bar's animal count read again when the farm changed since
    // it was counted; emptied with no farm open.
    void SeguirBarraEstado();
    void AbrirListaTemas();                     // 1447
    void mnuHeRegistroErrores_Click();          // error-log export (Ctrl+Shift+E; no ribbon entry)
    void AbrirKardex();                         // the compact ledger editor (no ribbon entry)
    void mnuArPropiedades_Click();              // the farm window, modal, for the open file (no ribbon entry)
    void mnuHeWeb_Click();                      // the help document in the tutorial window (no ribbon entry)

    // The open command's steps for a path already chosen.
    bool AbrirArchivo(const QString& ruta);
    // A farm file asked for from outside the ribbon's commands (the recent
    // file): opened as command 400 opens the one chosen, while no command
    // runs. False when it was not opened.
    bool AbrirPedida(const QString& ruta);
    // Closes the open farm without a file dialog; false when the user kept it.
    bool CerrarGranjaAbierta();

    // The start page window, replaced by a new one (cargarWeb).
    void cargarWeb();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool AbrirBaseDatos(const QString& ruta);
    // The print dialog, then the window drawn to fit one page.
    void imprimirVentana(QWidget* ventana);
    // Offers the automatic copy of a damaged farm; true once it took the
    // farm's place, else `descripcion` gets what the user can do.
    bool restaurarDanada(const QString& ruta, QString& descripcion);
    // The check beside the open farm found it damaged: closes it (once no
    // command is at work on it, unless `enComando`) and offers its copy.
    void granjaDanada(bool enComando);
    // Between two steps of an opening: false, with the farm closed and the
    // user told, once the check beside it found the farm damaged; the
    // opening then ends there.
    bool sigueSana();
    bool AbrirFormulariosIniciales();
    // The closing of the open farm: the paddock workspace's own unloading
    // when it is loaded, else the same question here. With `insistir` the
    // question comes back until the user accepts.
    bool cerrarFinca(bool insistir);
    void cerrarArchivoFinca();
    // Opens the chosen file with its copy and reminder; false when it did not open.
    // UltimoArchivo and the recent file: the farm opened, else the path chosen.
    void recordarArchivo(const QString& ruta, bool abierta);
    bool abrirElegido(const QString& ruta);
    void aplicarEstado(const QString& estado);
    void olvidarClaves();
    void ponerTitulo();
    void registrarComandos();
    void noDisponible();

    QMdiArea* m_mdi = nullptr;
    QLabel* m_mensajes = nullptr;
    QLabel* m_valor = nullptr;          // the status bar's "Valor"
    QPointer<QMdiSubWindow> m_marcoValor;  // the window in front when it was set
    QLabel* m_totalAnimales = nullptr;  // "TotalAnimales"
    qint64 m_cambiosTotal = -1;         // the farm's changes when it was counted
    Ribbon* m_ribbon = nullptr;
    CommandDispatcher* m_dispatcher = nullptr;
    QPointer<frmInforme> m_frmInicio;
    QString m_estado;
    bool m_cargado = false;
    bool m_cerrando = false;
};
