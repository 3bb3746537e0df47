#pragma once

#include <QString>

class QPrintDialog;
class QPrinter;

// Choosing a printer goes through this service, so that printing can be
// driven by tests (a PDF file instead of the print dialog).
namespace Impresion {

// What the print dialog offers besides the printer.
struct OpcionesImpresion {
    // The choice of pages (all, a range, the selection); a chart prints on
    // one page and offers none.
    bool rangoPaginas = true;
    // The selection offered and chosen at the start (text with a selection).
    bool seleccion = false;
};

class IServicioImpresion {
public:
    virtual ~IServicioImpresion() = default;
    // Sets up the printer; false when the user cancelled.
    virtual bool ElegirImpresora(QPrinter& impresora, const QString& titulo, const OpcionesImpresion& opciones = {}) = 0;
};

// The installed service; the print dialog until another one is installed.
IServicioImpresion& servicio();
// nullptr puts the print dialog back. The caller keeps the service alive.
void instalar(IServicioImpresion* servicio);

// The print dialog of the screen.
class ServicioImpresionPantalla final : public IServicioImpresion {
public:
    bool ElegirImpresora(QPrinter& impresora, const QString& titulo, const OpcionesImpresion& opciones = {}) override;
};

// The print dialog as the program shows it: its title ("Imprimir" when
// none is given) and what it offers.
void PrepararDialogoImpresion(QPrintDialog& dlg, const QString& titulo, const OpcionesImpresion& opciones);

// Prints to a PDF file without asking (tests, "print to file").
class ServicioImpresionArchivo final : public IServicioImpresion {
public:
    explicit ServicioImpresionArchivo(QString archivo, bool aceptar = true)
        : m_archivo(std::move(archivo)), m_aceptar(aceptar) {}
    bool ElegirImpresora(QPrinter& impresora, const QString& titulo, const OpcionesImpresion& opciones = {}) override;
    int vecesPreguntado() const { return m_veces; }
    // What the last request asked for.
    const QString& ultimoTitulo() const { return m_titulo; }
    const OpcionesImpresion& ultimasOpciones() const { return m_opciones; }

private:
    QString m_archivo;
    bool m_aceptar;
    int m_veces = 0;
    QString m_titulo;
    OpcionesImpresion m_opciones;
};

}  // namespace Impresion
