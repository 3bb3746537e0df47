#pragma once

// "Carga ITH": the columns of a workbook or a comma-separated file that
// hold each reading's device, temperature, humidity and date (or one date
// for every row).

#include "capture/import/frmCargaEventos.h"

class frmCargaITHExcel : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaITHExcel(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
    // A file column feeds one list only: the repeated name told first.
    QString ValidarOpciones() const override;
};
