#pragma once

#include "entry/ReglasEntradaFila.h"

#include <functional>

class QWidget;

// The birth tab's dialogs on screen: the animal record's birth-detail
// dialog ("Detalle partos") and abortion dialog ("Edad"), modal over the
// entry window. While one is open the window keeps its grid as it is.
class DialogosPartoVentana : public IDialogosParto {
public:
    // What the abortion dialog gives when it is closed without "Aceptar"
    // (its close box): the proposed age, or no age and no remarks (the
    // chute births).
    enum class AbortoSinAceptar { EdadPropuesta, SinDatos };

    // `suspender` is told true when a dialog opens and false when it closes.
    DialogosPartoVentana(QWidget* ventana, std::function<void(bool)> suspender,
                         AbortoSinAceptar sinAceptar = AbortoSinAceptar::EdadPropuesta);

    std::optional<std::vector<CriaDetalle>> DetalleParto(const QString& nombreMadre, int numeroParto,
                                                         int numeroHijos) override;
    Aborto DatosAborto(const QString& mensaje, int edadFeto) override;

private:
    QWidget* m_ventana;
    std::function<void(bool)> m_suspender;
    AbortoSinAceptar m_sinAceptar;
};
