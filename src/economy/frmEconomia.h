#pragma once

#include "economy/MovimientosEconomia.h"

#include <QWidget>

class DataGrid;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabBar;

// The twin income and expense windows over Economia: a grid of the rows of
// one kind, the mode "Adicionar" (rows after today: an empty grid ready for
// new ones; at opening the last month's) or "Consultas por Fecha" (narrowed
// by a month and a year), sorting by a heading. The grid writes through
// CEconomia::Filas; each row is checked before it is written.
class frmEconomia : public QWidget {
    Q_OBJECT
public:
    DataGrid* grdEconomia = nullptr;
    QTabBar* tabEconomia = nullptr;
    QComboBox* cboMes = nullptr;
    QComboBox* cboAnno = nullptr;
    QRadioButton* optAllMovement = nullptr;
    QRadioButton* optLastMonth = nullptr;
    QPushButton* cmdOK = nullptr;

    bool Ingreso() const { return m_ingreso; }
    // The main window's one tab: key and caption "Ingresos" or "Egresos".
    void PonerTab(const QString& clave);

    void ConsultarMovimientos();
    void grdEconomia_HeadClick(int columna);

protected:
    frmEconomia(bool ingreso, const QString& nombre, const QString& titulo, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    // Replaces the rows; a failed read goes to the central handler under
    // `procedimiento` and leaves the grid as it was.
    void abrir(const MovimientosEconomia::Consulta& q, const QString& procedimiento);
    void AlistarRejilla();
    void CargarComboDescripcion(qint64 idActividad);
    void RowColChange();
    void AfterColEdit(int columna);
    void AfterColUpdate(int columna);
    void BeforeUpdate(int& cancel);
    bool ValidaRegistro();
    void cmdOK_Click();
    bool ingresoDelTab() const;

    bool m_ingreso;
    QList<QPair<qint64, QString>> m_conceptos;  // the concept list shown
};

class frmEconomiaIngresos : public frmEconomia {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmEconomiaIngresos");
    explicit frmEconomiaIngresos(QWidget* parent = nullptr);
};

class frmEconomiaEgresos : public frmEconomia {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmEconomiaEgresos");
    explicit frmEconomiaEgresos(QWidget* parent = nullptr);
};

namespace ComandosEconomia {
// Commands 1307 and 1308, after the economy gate: the one window of the
// kind, with its tab, shown and brought forward.
frmEconomia* AbrirIngresos();
frmEconomia* AbrirEgresos();
}  // namespace ComandosEconomia
