#pragma once

#include "core/Progreso.h"

#include <QPointer>

class QWidget;
class frmBarra;

// The busy pointer and the progress window of one report run, undone on
// every way out.
class EsperaInforme {
public:
    explicit EsperaInforme(QWidget* principal);
    ~EsperaInforme();
    EsperaInforme(const EsperaInforme&) = delete;
    EsperaInforme& operator=(const EsperaInforme&) = delete;

    // Moves the bar; the run never stops from here.
    Progreso progreso();

private:
    QPointer<frmBarra> m_barra;
};
