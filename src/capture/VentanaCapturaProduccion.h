#pragma once

#include "capture/MarcoCapturaGrid.h"

#include <QDate>

#include <map>

// What the chute windows of weighing, body condition and weaning add to the
// capture grid: they remember, by bookmark, the animal and date each row was
// written with, so a saved row committed again is not "another" event of
// its own animal that day.
class VentanaCapturaProduccion : public MarcoCapturaGrid {
    Q_OBJECT
public:
    using MarcoCapturaGrid::MarcoCapturaGrid;

protected:
    // The current row is stored with the animal and date it holds now.
    bool FilaGuardadaSinCambios();
    void AfterUpdate() override;

private:
    std::map<qint64, std::pair<qint32, QDate>> m_guardadas;
};
