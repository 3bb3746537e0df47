/*
 * Runs the two birth-tab dialogs modally and turns what was entered into plain values. Both
 * methods go the same way: fill the dialog, hold the grid still through a Suspension while exec
 * runs, then read the result once the grid is released.
 */
#include "entry/DialogosPartoVentana.h"

#include "animals/frmDatosAborto.h"
#include "animals/frmDetalleParto.h"
#include "entry/ReglasEntradaUtil.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Holds the window's grid still for as long as a dialog is open.
class Suspension {
public:
    explicit Suspension(const std::function<void(bool)>& f) : m_f(f)
    {
        if (m_f)
            m_f(true);
    }
    // Runs on the way out of the block even if exec throws, so each true gets its false.
    ~Suspension()
    {
        if (m_f)
            m_f(false);
    }
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;

private:
    // A reference, not a copy: the function must outlive this object, as the m_suspender member
    // does.
    const std::function<void(bool)>& m_f;
};

}  // namespace

DialogosPartoVentana::DialogosPartoVentana(QWidget* ventana, std::function<void(bool)> suspender,
                                           AbortoSinAceptar sinAceptar)
    : m_ventana(ventana), m_suspender(std::move(suspender)), m_sinAceptar(sinAceptar)
{
}

std::optional<std::vector<CriaDetalle>> DialogosPartoVentana::DetalleParto(const QString& nombreMadre, int numeroParto,
                                                                           int numeroHijos)
{
    frmDetalleParto dialogo(m_ventana);
    // The names proposed by NumeroHijos are built from these two.
    dialogo.setNombreMadre(nombreMadre);
    dialogo.setNumeroParto(qint16(numeroParto));
    dialogo.setNumeroHijos(qint16(numeroHijos));
    {
        Suspension s(m_suspender);
        dialogo.exec();
    }
    // Any result but 1 gives nullopt, which the caller can tell from an accepted empty list.
    if (dialogo.DialogResult != 1)
        return std::nullopt;
    std::vector<CriaDetalle> crias;
    // Reads as many rows as the dialog reports now, not the numeroHijos passed in.
    for (int i = 0; i < dialogo.NumeroHijos(); ++i) {
        CriaDetalle c;
        c.nombre = dialogo.MyArray.Value(i, 0).toString();
        // Val reads the state as a number and llround makes it whole.
        c.estado = int(std::llround(ReglasEntradaUtil::Val(dialogo.MyArray.Value(i, 1))));
        c.peso = dialogo.MyArray.Value(i, 2).toString();
        crias.push_back(c);
    }
    return crias;
}

IDialogosParto::Aborto DialogosPartoVentana::DatosAborto(const QString& mensaje, int edadFeto)
{
    frmDatosAborto dialogo(m_ventana);
    dialogo.lblMensaje()->setText(mensaje);
    dialogo.txtEdadAborto()->setText(QString::number(edadFeto));
    {
        Suspension s(m_suspender);
        dialogo.exec();
    }
    // Closed without accepting: nothing observed; the proposed age stands
    // unless this window takes no age from a closed dialog.
    if (!dialogo.Aceptado())
        return {m_sinAceptar == AbortoSinAceptar::SinDatos ? 0 : edadFeto, QString()};
    return {dialogo.Edad(), dialogo.Observaciones()};
}
