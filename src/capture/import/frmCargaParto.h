#pragma once

// "Carga electrónica de partos": births by the dam's chip or name, date,
// birth type and up to five offspring (name, sex, weight).

#include "capture/import/frmCargaEventos.h"

class frmCargaParto : public frmCargaEventos {
    Q_OBJECT
public:
    explicit frmCargaParto(QWidget* parent = nullptr);

protected:
    importacion::ResultadoCarga Correr(const importacion::Progreso& progreso) override;
    QString ValidarOpciones() const override;
    bool CierraSiRechaza() const override { return false; }

private:
    QStringList textosEnOrden() const;
};
