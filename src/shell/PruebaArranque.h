#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class frmPrincipal;

// `veskarol --prueba-arranque <farm> [picture.png]`: a start with nobody at
// the screen, to check an installed or unpacked program. It starts as the
// farmer's start does, creates <farm> through the ribbon's "Crear Granja",
// loads the statistics component and runs the workbook reader beside the
// program, keeps a picture of the main window when asked, and ends: 0 when
// all of that worked, 1 with the reasons on standard error otherwise. Every
// message a window would have shown goes to standard error; none waits for
// a click.
namespace PruebaArranque {

struct Pedido {
    QString finca;
    QString imagen;  // empty: no picture
};

// The request on the command line, nullopt when the start is a normal one.
// A malformed request gives a Pedido with an empty farm.
std::optional<Pedido> leer(const QStringList& argumentos);

// Installs the answering dialog service (for the whole run); call before
// the main window exists.
void instalarDialogos();

// After the main window has loaded: runs the check and ends the event loop
// with its result.
void ejecutar(frmPrincipal& principal, const Pedido& pedido);

}  // namespace PruebaArranque
