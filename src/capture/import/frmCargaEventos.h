#pragma once

// The frame of the event import windows: one combo per field of the row, a
// date picker for the rows when the date column is not chosen, the mapping
// check, and "Cargar" running the window's import over the file read.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/CargaElectronica.h"

#include <QDialog>

#include <utility>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class SelectorFecha;

class frmCargaEventos : public QDialog {
    Q_OBJECT
public:
    struct Campo {
        const char* combo;  // cboNombreAnimal ...
        QString rotulo;     // "Nombre Animal" ...
        // Fields sharing a line (from 0) stand side by side in one frame,
        // each label above its combo; -1: a line of its own.
        int linea = -1;
    };

    QString strFileName;
    QStringList strHeaders;
    int iHeaderRow = -1;
    bool bExcel = false;
    importacion::ArchivoLeido archivo;

    // Fills every field's combo with the marker and the header names.
    void CargarCombos();
    QComboBox* combo(const char* nombre) const;
    // The column of a field (from 1; 0 = not in the file).
    int columna(const char* nombre) const;
    QDate fechaElegida() const;
    // The picker's date for every row while the date combo shows the
    // marker; none (each row's date empty) while it shows a typed text that
    // names no column, as that is no marker either.
    QDate fechaSinColumna(const char* comboFecha) const;

    SelectorFecha* dpFecha = nullptr;
    QPushButton* cmdCargar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // `campos` in the order the combos are filled; `campoFecha` the combo the
    // picker stands beside (none when null).
    frmCargaEventos(QWidget* parent, const QString& nombre, const QString& titulo, std::vector<Campo> campos,
                    const char* campoFecha);
    // A picker beside each combo named first in `selectores`, named by the
    // second ("dpFecha" is the one fechaElegida reads).
    frmCargaEventos(QWidget* parent, const QString& nombre, const QString& titulo, std::vector<Campo> campos,
                    const std::vector<std::pair<const char*, const char*>>& selectores);
    SelectorFecha* selector(const char* nombre) const;
    // The heading over the combos, as each window writes it.
    void rotularCabecera(const QString& texto);
    // The label between a date combo and its picker ("ó" unless the window
    // writes its own).
    void separarFechas(const QString& texto);
    // A tool window: no task-bar entry, no minimise or maximise box.
    void hacerVentanaHerramienta();
    // A fixed border: the window cannot be resized and keeps at least the
    // given size in twips, grown where its controls need more (0 x 0: the
    // size its controls give it).
    void fijarTamano(int anchoTwips = 0, int altoTwips = 0);
    virtual importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) = 0;
    // The mapping check: the message of the first rule broken, empty when
    // the combos pass.
    virtual QString ValidarOpciones() const;
    // Whether a refused mapping closes the window (else it stays open for
    // the farmer to mend).
    virtual bool CierraSiRechaza() const { return true; }
    // Whether the window hides itself for the whole "Cargar" and closes
    // after it, whatever the run's end (a hidden modal window is done).
    virtual bool OcultaAlCargar() const { return false; }
    // Esc closes only a window whose "Cancelar" is its cancel button, and
    // Enter presses "Cargar" only where it is the default button (elsewhere
    // only a focused button).
    void keyPressEvent(QKeyEvent* e) override;
    void setEscCancela(bool cancela) { m_escCancela = cancela; }
    void setCargarPorDefecto(bool porDefecto);
    // Lists the farmer can only choose from: a typed text names no column.
    void soloElegirDeLaLista();

private:
    QLabel* m_cabecera = nullptr;
    bool m_escCancela = false;
    bool m_cargarPorDefecto = true;
    void cmdCargar_Click();
    std::vector<Campo> m_campos;
    std::vector<QComboBox*> m_combos;
    std::vector<SelectorFecha*> m_selectores;
    std::vector<QLabel*> m_separadores;
};
