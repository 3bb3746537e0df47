#pragma once

#include "capture/ConexionBascula.h"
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

// A production window with a scale: its readings go into the weight column
// of the current row when it holds an animal, never under a box or a check
// of the row (the reading waits for it, only the last one kept).
class VentanaCapturaPeso : public VentanaCapturaProduccion {
    Q_OBJECT
public:
    VentanaCapturaPeso(const DisenosCaptura::Diseno& diseno, int colPeso, QWidget* parent = nullptr);

    ConexionBascula& bascula() { return m_bascula; }
    void HandleInputBascula(const QString& peso);

protected:
    // Connects the scale to the window's status line and opens its port.
    void IniciarBascula();

private:
    ConexionBascula m_bascula;
    QString m_pesoRetenido;
    int m_colPeso;
};
