#pragma once

#include "listings/pipeline/basListados.h"

#include "listings/frmListado.h"
#include "listings/frmParametrosMuestreo.h"

#include <QPointer>

namespace basListados {

// A new listing window on any address (MostrarFrmListado): "Guardar" shown
// or hidden with its save behaviour, the caption, shown without blocking,
// its page handed to the main window.
frmListado* MostrarFrmListado(bool mostrarGuardar, const QString& titulo, const QString& direccion,
                              std::function<void(WebBrowser*)> guardar = {});

// The listing road's dialogs and windows on the screen: the period dialog,
// a new listing window per run shown among the main window's children, and
// the hourglass, the criteria wizard. Dialogs that belong to other
// subsystems (accounting period, paddock filter, charts) answer as
// cancelled until their windows exist.
class VentanasListado : public basListados::IVentanasListado {
public:
    ~VentanasListado() override { delete m_muestreo.data(); }
    void PeriodoProyeccion(EstadoListado& e) override;
    void PeriodoContable(EstadoListado& e) override;
    QString FiltroPotreros(EstadoListado& e) override;
    void AsistenteCriterios(EstadoListado& e) override;
    void NuevaVentana(EstadoListado& e) override;
    void Titulo(EstadoListado& e, const QString& titulo) override;
    void MostrarVentana(EstadoListado& e) override;
    void MostrarEnviarAGrupo(EstadoListado& e) override;
    void ElegirAnimal(EstadoListado& e) override;
    void ParametrosMuestreo(EstadoListado& e) override;
    void DescargarParametrosMuestreo() override;
    void AbrirLibro(const QString& ruta) override;
    bool Grafico(int codigo) override;
    void Espera(bool activa) override;
    QPair<QString, QString> FiltroLabores(EstadoListado& e) override;

    // The window of the run, while it lives.
    frmListado* actual() const { return m_actual; }

    // Installs the screen for the program's listings (once, at start-up).
    static void instalar();
    // The animal lists of the chart windows.
    static void instalarListasGrafico();

private:
    QPointer<frmListado> m_actual;
    QPointer<frmParametrosMuestreo> m_muestreo;
    int m_esperas = 0;
};

}  // namespace basListados
