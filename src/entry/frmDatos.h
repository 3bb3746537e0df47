#pragma once

#include "core/grid/GridEvents.h"
#include "entry/DisenosEntrada.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class CajaFecha;
class DataGrid;
class IEventosEntrada;
class IGrid;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
namespace adodb {
class Recordset;
}

// "Entrada de datos": the general event-entry window. It never chooses its
// content: an opener puts one tab (key and caption) in the strip, maybe
// attaches a grid behaviour, and selects the tab; the key decides the grid's
// layout (DisenosEntrada) or hands it to the behaviour. Row and cell checks
// and saving are not here: every grid event goes to the IEventosEntrada the
// installed factory makes for this window.
//
// Re-laying out the grid (on activation, on focus loss) drops what the grid
// shows; it therefore waits while the grid holds a row being typed.
class frmDatos : public QWidget {
    Q_OBJECT

public:
    static inline const QString kNombreVentana = QStringLiteral("frmDatos");
    static inline const QString kPreguntaPerder = QStringLiteral("Quiere perder el registro que está modificando?");
    static inline const QString kAvisoTransferencia =
        QStringLiteral("La transferencia de embriones aún no está disponible en esta versión.");
    static inline const QString kAvisoSinComportamiento =
        QStringLiteral("Esta entrada de datos aún no está disponible en esta versión.");

    explicit frmDatos(QWidget* parent = nullptr);
    ~frmDatos() override;

    // ---- the window's one shared instance and its openers -------------------
    // Registers the shared instance with the window manager (once).
    static void registrarVentana();
    // Runs the opener of a ribbon command; false when the id opens no tab here.
    static bool AbrirDesdeComando(int idComando);
    // The opening protocol on this instance: flag, tab, behaviour, show, select.
    void Abrir(const DisenosEntrada::Apertura& apertura);
    void CargarDestinosClientes();
    // The milk market's list of sales: one tab "Mercado", which no grid
    // design serves.
    void CargarMercadoLeche();

    // ---- tabs and dispatch ------------------------------------------------------
    void LimpiarTabs();
    void AgregarTab(const QString& clave, const QString& caption, const QString& tooltip = {});
    // Selects the first tab, which runs the dispatch.
    void SeleccionarPrimerTab();
    // The grid's current cell moves to its first visible column, and the
    // window takes the focus on its tab strip.
    void EnfocarAlAbrir();
    void tabDatos_Click();
    QString TabActual() const;
    // The layout key the grid shows now ("Partos" in births mode).
    QString DisenoActual() const { return m_disenoActual; }
    void Form_Activate();
    void ConfigurarVisibilidadFechas();
    bool fechasVisibles() const;

    // ---- date range -------------------------------------------------------------
    QDate FechaInicial() const;
    QDate FechaFinal() const;
    void setFechaInicial(const QDate& d);
    void setFechaFinal(const QDate& d);

    // ---- lists (fill a column's value list of grdDatos) ----------------------------
    void CargarComboIDhembra(int indice, int columna1, int columna2, const QString& campo, const QDate& fecha,
                             bool incluirNoPresentes = false);
    void CargarComboIDtoro(int indice, int columna1, int columna2, const QString& campo, const QDate& fecha);
    void CargarComboGeneral(const QString& tabla, int indice, int columna1, int columna2, const QString& campo,
                            const QDate& fecha = {});
    // Adds the list row numbered `id` (the number its insert gave) to the
    // column's list and returns that number; 0 when the row is not there.
    qint64 AdicionaDatosCombo(const QString& tabla, int indice, int columna1, int columna2, const QVariant& id);
    void CargarComboFijo(const QString& datos, int indice);

    // ---- layouts -----------------------------------------------------------------
    // Runs the window's own layout of a key; false when the key has none.
    bool AlistarRejillaPorClave(const QString& clave);
    void AlistarRejillaPartos();
    void AlistarRejillaValorizacion(qint64 idAnimal);
    // The heats and services of some animals on one day, through the attached
    // heat/service behaviour. `animales` is the list the paddock workspace
    // joins with ", "; each entry must be a whole positive number.
    bool AlistarRejillaCaloresMultiple(const QDate& fecha, const QString& animales);
    bool AlistarRejillaCaloresMultiple(const QDate& fecha, const QList<qint64>& animales);

    // ---- what the entry handling and the behaviours use ----------------------------
    DataGrid& grdDatos() { return *m_grid; }
    QTabBar* tabDatos() const { return m_tabs; }
    CajaFecha* dtpFechaInicial() const { return m_fechaInicial; }
    CajaFecha* dtpFechaFinal() const { return m_fechaFinal; }
    QLabel* lblRecomendacion() const { return m_recomendacion; }
    QLabel* lblAviso() const { return m_aviso; }
    QPushButton* cmdCancel() const { return m_cerrar; }
    IEventosEntrada& eventos() { return *m_eventos; }

    std::shared_ptr<IGrid> oGrid;
    std::shared_ptr<adodb::Recordset> m_rsClon;
    qint64 lIDAnimal = 0;
    // The entry handling's own state: the date offered to the next new row,
    // the two texts carried into it and the column being edited.
    QDate FechaNuevaFila;
    QString TextoNuevaFila1;
    QString TextoNuevaFila2;
    int ColumnaEditada = -1;
    // The drop-down handling suspends the re-layout on focus loss while it works.
    void SuspenderRelayout(bool suspender) { m_relayoutSuspendido = suspender; }

    // "&Cerrar": false when the window stays open.
    bool cmdCancel_Click();
    void grdDatos_LostFocus();

    // The grid's columns whole with a dozen rows, the tab strip and the date boxes.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CargarTabUnico(const QString& clave, const QString& caption);
    void conectarGrilla();
    void limpiarGrilla();
    bool aplicarDiseno(const DisenosEntrada::Diseno& diseno, const QVariantList& parametros = {});
    bool llenarDiseno(const DisenosEntrada::Diseno& diseno, const QVariantList& parametros);
    void ajustarAlContenido();
    void Form_Resize();
    void mostrarAviso(const QString& texto);
    bool puedeReordenar() const;

    QTabBar* m_tabs = nullptr;
    QFrame* m_marco = nullptr;
    DataGrid* m_grid = nullptr;
    QPushButton* m_cerrar = nullptr;
    QLabel* m_lblFechaInicial = nullptr;
    CajaFecha* m_fechaInicial = nullptr;
    QLabel* m_lblFechaFinal = nullptr;
    CajaFecha* m_fechaFinal = nullptr;
    QLabel* m_recomendacion = nullptr;
    QLabel* m_aviso = nullptr;

    std::unique_ptr<IEventosEntrada> m_eventos;
    QString m_disenoActual;
    bool m_fechasVisibles = false;
    bool m_relayoutSuspendido = false;
    bool m_enDespacho = false;
    bool m_conectadoMdi = false;
};
