#pragma once

#include "webanalysis/stochastic/ServicioEstocastico.h"

#include <QString>

#include <memory>

struct ParametrosInforme;

namespace db {
class Connection;
}

// The run of command 516 without a screen: the period, the farm's web
// identity, the registration, the sign-in, the earlier uploads, the set
// computed and uploaded, and the service's report opened signed in as the
// farm. Messages go through the dialog service; what needs a window goes
// through VentanasEstocastico.
namespace basEstocastico {

class VentanasEstocastico {
public:
    virtual ~VentanasEstocastico() = default;
    // The projection period dialog (listing code 76); false when cancelled,
    // the cancel flag lowered.
    virtual bool PedirPeriodo() = 0;
    virtual void MostrarProgreso(const QString& mensaje) = 0;
    virtual void Avanzar(int valor) = 0;  // repaints at once
    virtual void CerrarProgreso() = 0;
    // A new window for each run; the address is not kept anywhere.
    virtual void AbrirInforme(const QString& titulo, const QString& direccion) = 0;
};

struct ResultadoEstocastico {
    enum Fin {
        Cancelado,
        SinConfiguracion,   // an address or the mail domain missing or unsafe
        SinCodigoWeb,
        RegistroRechazado,  // alias or e-mail of another farm
        SinCalculo,         // the set could not be computed
        SubidaFallida,      // the upload refused or unanswered, said; the window opened
        Abierto,            // the report window opened
    };
    Fin fin = Cancelado;
    bool conErrores = false;
    bool subido = false;
};

ResultadoEstocastico GenerarIndicadoresEstocasticoService(const std::shared_ptr<db::Connection>& c,
                                                          ParametrosInforme& e, Configuracion cfg,
                                                          VentanasEstocastico& ventanas);

}  // namespace basEstocastico
