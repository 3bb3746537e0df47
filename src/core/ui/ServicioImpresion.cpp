/*
 * Sets up a QPrinter before printing, either through the print dialog or by pointing it at a PDF
 * file without asking. Callers reach the current service through servicio(), and a false from
 * ElegirImpresora means the printing was declined.
 */
#include "core/ui/ServicioImpresion.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace Impresion {

namespace {
IServicioImpresion* g_instalado = nullptr;
}

IServicioImpresion& servicio()
{
    static ServicioImpresionPantalla pantalla;
    // Looked up at each call, so instalar() takes effect from the next request on.
    return g_instalado ? *g_instalado : pantalla;
}

void instalar(IServicioImpresion* s) { g_instalado = s; }

void PrepararDialogoImpresion(QPrintDialog& dlg, const QString& titulo, const OpcionesImpresion& opciones)
{
    dlg.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Imprimir") : titulo);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, opciones.rangoPaginas);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, opciones.seleccion);
    // Without a selection the dialog keeps the range it already has.
    if (opciones.seleccion)
        dlg.setPrintRange(QAbstractPrintDialog::Selection);
}

bool ServicioImpresionPantalla::ElegirImpresora(QPrinter& impresora, const QString& titulo,
                                               const OpcionesImpresion& opciones)
{
    QPrintDialog dlg(&impresora, QApplication::activeWindow());
    PrepararDialogoImpresion(dlg, titulo, opciones);
    return dlg.exec() == QDialog::Accepted;
}

bool ServicioImpresionArchivo::ElegirImpresora(QPrinter& impresora, const QString& titulo,
                                              const OpcionesImpresion& opciones)
{
    // Recorded before the refusal below, so a declined request counts too.
    ++m_veces;
    m_titulo = titulo;
    m_opciones = opciones;
    if (!m_aceptar)
        return false;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(m_archivo);
    return true;
}

}  // namespace Impresion
