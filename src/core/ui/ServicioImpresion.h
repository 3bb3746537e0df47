#pragma once

#include <QString>

class QPrinter;

// Choosing a printer goes through this service, so that printing can be
// driven by tests (a PDF file instead of the print dialog).
namespace Impresion {

class IServicioImpresion {
public:
    virtual ~IServicioImpresion() = default;
    // Sets up the printer; false when the user cancelled.
    virtual bool ElegirImpresora(QPrinter& impresora, const QString& titulo) = 0;
};

// The installed service; the print dialog until another one is installed.
IServicioImpresion& servicio();
// nullptr puts the print dialog back. The caller keeps the service alive.
void instalar(IServicioImpresion* servicio);

// The print dialog of the screen.
class ServicioImpresionPantalla final : public IServicioImpresion {
public:
    bool ElegirImpresora(QPrinter& impresora, const QString& titulo) override;
};

// Prints to a PDF file without asking (tests, "print to file").
class ServicioImpresionArchivo final : public IServicioImpresion {
public:
    explicit ServicioImpresionArchivo(QString archivo, bool aceptar = true)
        : m_archivo(std::move(archivo)), m_aceptar(aceptar) {}
    bool ElegirImpresora(QPrinter& impresora, const QString& titulo) override;
    int vecesPreguntado() const { return m_veces; }

private:
    QString m_archivo;
    bool m_aceptar;
    int m_veces = 0;
};

}  // namespace Impresion
