#pragma once

#include "core/Progreso.h"

#include <QPointer>

class QWidget;
class frmBarra;

// The busy pointer and the progress window of one report run, undone on
// every way out. The window comes up at the run's first progress value (a
// run that shows no progress never gets one) and closes when the bar is
// full (100, which the runs give from 90 on); it stays closed for the rest
// of the run.
class EsperaInforme {
public:
    // `alPrimerAvance` false: the window is up at once, for the runs that
    // move no bar of their own.
    explicit EsperaInforme(QWidget* principal, bool alPrimerAvance = false);
    ~EsperaInforme();
    EsperaInforme(const EsperaInforme&) = delete;
    EsperaInforme& operator=(const EsperaInforme&) = delete;

    // Moves the bar; the run never stops from here.
    Progreso progreso();

    // The window while it is up; null before the first value and once
    // closed.
    frmBarra* barra() const;

private:
    void abrir();

    QWidget* m_principal = nullptr;
    QPointer<frmBarra> m_barra;
    bool m_cerrada = false;
};
