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
    return g_instalado ? *g_instalado : pantalla;
}

void instalar(IServicioImpresion* s) { g_instalado = s; }

bool ServicioImpresionPantalla::ElegirImpresora(QPrinter& impresora, const QString& titulo)
{
    QPrintDialog dlg(&impresora, QApplication::activeWindow());
    dlg.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Imprimir") : titulo);
    return dlg.exec() == QDialog::Accepted;
}

bool ServicioImpresionArchivo::ElegirImpresora(QPrinter& impresora, const QString&)
{
    ++m_veces;
    if (!m_aceptar)
        return false;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(m_archivo);
    return true;
}

}  // namespace Impresion
