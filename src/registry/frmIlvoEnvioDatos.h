#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class DataGrid;
class QCheckBox;
class QPushButton;
namespace adodb {
class Recordset;
}

// "Envío datos I.L.V.O.": the breed registry's check-list. Each load sets the
// listing period to the 1825 days up to today and refills SeleccionIlvo from
// the registry's view (the second association's with iAsociacion 2); the
// farmer ticks animals, reads chips (a double click in the chip column opens
// the chip capture) and sorts by a heading; "Imprimir/Exportar" opens the
// export dialog.
class QLabel;
class QResizeEvent;

class frmIlvoEnvioDatos : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNombre = "frmIlvoEnvioDatos";

    explicit frmIlvoEnvioDatos(int iAsociacion = 0, QWidget* parent = nullptr);

    DataGrid* grdDatosIlvo() const { return m_grid; }
    QCheckBox* chkSeleccionarTodo() const { return m_todo; }
    QCheckBox* chkInvertir() const { return m_invertir; }
    QPushButton* cmdGrabar() const { return m_grabar; }

    // Fills the table again and binds the grid (AlistrarGrilla).
    void AlistrarGrilla();
    // The producer record from the farm data; a missing value asks once and
    // opens the farm window (CargarDatosProductor).
    static void CargarDatosProductor();
    // Tells the farmer to complete the farm data and waits on the farm window.
    static void CompletarDatosFinca();
    // Writes the grid's pending row.
    void Grabar();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Binds the grid in that order; a failure is told under the caller's
    // procedure and module.
    void enlazar(const QString& campo, const QString& procedimiento, const QString& modulo);
    void capturarChip(int fila);
    bool chipRepetido(int fila, const QString& chip);

    int m_asociacion;
    QString m_orden = QStringLiteral("nombre");
    DataGrid* m_grid = nullptr;
    QCheckBox* m_todo = nullptr;
    QCheckBox* m_invertir = nullptr;
    QPushButton* m_grabar = nullptr;
    QLabel* m_titulo = nullptr;
    std::shared_ptr<adodb::Recordset> m_rs;
};
